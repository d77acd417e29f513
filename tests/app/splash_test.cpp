#include "app/splash.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/splash_text.h"
#include "gfx/ui_strings.h"
#include "platform/system.h"
#include "shell_fakes.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

// An 8 x 4 picture whose corners differ, so that a flipped row order or swapped channels show.
image corner_picture(int channels) {
    image im;
    im.resize(8, 4, channels);
    std::memset(im.data, 0, size_t(im.byte_size));
    auto set = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        unsigned char* p = im.data + (y * im.width + x) * channels;
        const unsigned char rgba[4] = {r, g, b, 200};
        if (channels >= 3) {
            std::memcpy(p, rgba, size_t(channels));
        } else {
            p[0] = r;  // grey
            if (channels == 2) p[1] = 200;
        }
    };
    set(0, 0, 10, 20, 30);  // bottom left (row 0 is the bottom)
    set(7, 0, 40, 50, 60);
    set(0, 3, 70, 80, 90);  // top left
    set(7, 3, 100, 110, 120);
    return im;
}

std::vector<int> bgr_at(const dib_bitmap& bitmap, int x, int y) {
    const unsigned char* p = bitmap.bits.get() + y * bitmap.stride + 3 * x;
    return {p[0], p[1], p[2]};
}

TEST(SplashImage, RgbPicturesBecomeBgrRowsInTheSameOrder) {
    for (int channels : {3, 4}) {
        dib_bitmap bitmap;
        load_splash_image(corner_picture(channels), bitmap);
        ASSERT_NE(bitmap.bits, nullptr);
        EXPECT_EQ(bitmap.header.bit_count, 24);
        EXPECT_EQ(bitmap.stride, 24);
        EXPECT_EQ(bgr_at(bitmap, 0, 0), (std::vector<int>{30, 20, 10})) << channels;
        EXPECT_EQ(bgr_at(bitmap, 7, 0), (std::vector<int>{60, 50, 40})) << channels;
        EXPECT_EQ(bgr_at(bitmap, 0, 3), (std::vector<int>{90, 80, 70})) << channels;
        EXPECT_EQ(bgr_at(bitmap, 7, 3), (std::vector<int>{120, 110, 100})) << channels;
    }
}

TEST(SplashImage, GreyPicturesAreExpandedToRgb) {
    for (int channels : {1, 2}) {
        dib_bitmap bitmap;
        load_splash_image(corner_picture(channels), bitmap);
        ASSERT_NE(bitmap.bits, nullptr);
        EXPECT_EQ(bgr_at(bitmap, 0, 0), (std::vector<int>{10, 10, 10})) << channels;
        EXPECT_EQ(bgr_at(bitmap, 7, 3), (std::vector<int>{100, 100, 100})) << channels;
    }
}

TEST(SplashImage, RowsArePaddedAndABitmapOfTheSameSizeIsKept) {
    image narrow;
    narrow.resize(3, 2, 3);
    std::memset(narrow.data, 7, size_t(narrow.byte_size));
    dib_bitmap bitmap;
    load_splash_image(narrow, bitmap);
    EXPECT_EQ(bitmap.stride, 12);
    const unsigned char* pixels = bitmap.bits.get();
    load_splash_image(narrow, bitmap);
    EXPECT_EQ(bitmap.bits.get(), pixels);
    load_splash_image(corner_picture(3), bitmap);
    EXPECT_EQ(bitmap.header.width, 8);

    dib_bitmap none;
    load_splash_image(image{}, none);
    EXPECT_EQ(none.bits, nullptr);
}

TEST(SplashWindow, CentredOnTheScreen) {
    EXPECT_EQ(splash_rect({0, 0, 1920, 1080}), (window_rect{704, 348, 1216, 732}));
    EXPECT_EQ(splash_rect({1920, 0, 3200, 1024}), (window_rect{2304, 320, 2816, 704}));
}

// Pixels that are not black inside the box of (x, y, width, height), y counted from the top.
int lit_pixels(const dib_bitmap& canvas, int x, int y, int width, int height) {
    int lit = 0;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) {
            const std::vector<int> p = bgr_at(canvas, column, canvas.header.height - 1 - row);
            if (p[0] || p[1] || p[2]) ++lit;
        }
    return lit;
}

TEST(SplashComposition, PictureFromTheTopAndBothTextLines) {
    ASSERT_TRUE(splash_font_available()) << "the fonts of scripts/install-deps are missing";
    dib_bitmap picture(4, 2, 24);
    picture.set_pixel(0, 1, 255, 0, 0);  // the picture's top-left pixel
    dib_bitmap canvas(splash_width, splash_height, 24);
    compose_splash(canvas, picture, "Kovalu  Ver.1.7.4", "LOADING_STARS");
    EXPECT_EQ(bgr_at(canvas, 0, splash_height - 1), (std::vector<int>{0, 0, 255}));
    EXPECT_GT(lit_pixels(canvas, 250, 9, 150, 14), 50);   // the title
    EXPECT_GT(lit_pixels(canvas, 13, 362, 150, 14), 50);  // the message
    EXPECT_EQ(lit_pixels(canvas, 0, 100, splash_width, 200), 0);

    // The title in white, the message in grey.
    int brightest_title = 0, brightest_message = 0;
    for (int x = 250; x < 400; ++x)
        for (int y = 9; y < 23; ++y)
            brightest_title = std::max(brightest_title, bgr_at(canvas, x, 383 - y)[1]);
    for (int x = 13; x < 160; ++x)
        for (int y = 362; y < 376; ++y)
            brightest_message = std::max(brightest_message, bgr_at(canvas, x, 383 - y)[1]);
    EXPECT_EQ(brightest_title, 255);
    EXPECT_EQ(brightest_message, 0x99);

    compose_splash(canvas, dib_bitmap{}, "", "");
    EXPECT_EQ(lit_pixels(canvas, 0, 0, splash_width, splash_height), 0);
}

// The splash fonts are read only through the one opener: a copy in a fonts folder that is a FIFO, a
// device, a folder, a file over the limit or unreadable is named once, without waiting, and the copy
// of a later folder is read in its place; a folder without the font is passed over in silence.
TEST(SplashFonts, ACopyThatIsNoRegularFileIsNamedAndALaterOneRead) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const scratch_directory scratch("kvl_splash_fonts");
    for (const unusable_file& file : make_unusable_files(scratch.path(), "", ".ttf", FONT_FILE)) {
        SCOPED_TRACE(file.name);
        // The copy found first, in a folder of its own as fontconfig lists them.
        const std::filesystem::path folder = scratch.path() / (file.name + ".d");
        std::filesystem::create_directory(folder);
        std::filesystem::create_symlink(scratch.path() / file.name, folder / "DejaVuSans.ttf");
        std::vector<std::string> folders = {(scratch.path() / "none").string(), folder.string()};
        for (const std::string& later : fonts_folders()) folders.push_back(later);
        FT_Face found = nullptr, alone = nullptr;
        testing::internal::CaptureStderr();
        const bool at_once = done_without_waiting(
            [&] {
                const reading_as_nobody nobody(file.unreadable);
                found = open_splash_face(library, folders, "DejaVuSans.ttf");
                alone = open_splash_face(library, {folder.string()}, "DejaVuSans.ttf");
            },
            (scratch.path() / file.name).string());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(at_once) << "the font waited";
        const std::string line = "Cannot open " + (folder / "DejaVuSans.ttf").string() + ": " + file.why +
                                 ": the splash text is drawn without it\n";
        EXPECT_EQ(printed, line + line);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->family_name, "DejaVu Sans");
        FT_Done_Face(found);
        EXPECT_EQ(alone, nullptr);
    }
    FT_Done_FreeType(library);
}

TEST(LoadingMessage, NothingWithoutASplashAndTheKeyWithoutAText) {
    reset_shell_recorder();
    set_string_item("LOADING_PLANETS: Loading planets");
    splash_window = nullptr;
    show_loading_message("LOADING_PLANETS");
    EXPECT_EQ(loading_message(), "");

    // A window that is not on screen stands for the splash: the line changes, painting finds no window.
    int off_screen = 0;
    splash_window = reinterpret_cast<window_handle>(&off_screen);
    show_loading_message("LOADING_PLANETS");
    EXPECT_EQ(loading_message(), "Loading planets");
    show_loading_message("LOADING_STARS");
    EXPECT_EQ(loading_message(), "LOADING_STARS");
    splash_window = nullptr;
}

}  // namespace

// The painter reads the line while the loading replaces it: run under ThreadSanitizer (build/tsan)
// this shows whether the hand-over is guarded.
TEST(LoadingMessage, SetWhileThePainterReads) {
    reset_shell_recorder();
    set_string_item("LOADING_PLANETS: Loading planets");
    set_string_item("LOADING_STARS: Loading stars");
    int off_screen = 0;
    splash_window = reinterpret_cast<window_handle>(&off_screen);
    const std::string before = loading_message();
    std::atomic<bool> done{false};
    std::thread painter([&] {
        while (!done) {
            const std::string text = loading_message();
            EXPECT_TRUE(text == before || text == "Loading planets" || text == "Loading stars") << text;
        }
    });
    for (int i = 0; i < 200; ++i) show_loading_message(i % 2 ? "LOADING_STARS" : "LOADING_PLANETS");
    done = true;
    painter.join();
    EXPECT_EQ(loading_message(), "Loading stars");
    splash_window = nullptr;
}
