// The information panel, the sub-mode overlays and a title page read back from a 256 x 256 target
// seen through the default local camera.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gl_context_setup.h"
#include "gfx/gl_font.h"
#include "gfx/image_files.h"
#include "guides/info_window.h"
#include "guides/submode_overlays.h"
#include "guides/title_pages.h"
#include "platform/system.h"
#include "scene/render_camera_setup.h"
#include "script/countdown.h"
#include "script/language_texts.h"
#include "script/view_params.h"
#include "support/overlay_gl_test.h"
#include "support/scratch_directory.h"

namespace {

// Side of the square read-back target; count() assumes every image it reads is this many RGBA
// pixels wide.
constexpr int size = 256;

// The classes overlap: every white or red pixel is also lit, and a grey pixel with channels over
// 60 is also lit.
struct counts {
    int white = 0, lit = 0, red = 0, grey = 0;
};

// Pixels inside a rectangle (origin at the lower left) by their colour.
counts count(const image& im, int x0, int y0, int x1, int y1) {
    counts n;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes per pixel, rows of size pixels, with row 0 at the bottom.
            const uint8_t* p = &im.data[size_t(4 * (y * size + x))];
            if (p[0] > 60 || p[1] > 60 || p[2] > 60) ++n.lit;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n.white;
            if (p[0] > 150 && p[1] < 60 && p[2] < 60) ++n.red;
            // A mid-level pixel whose channels lie within 10 of each other is grey; pure white
            // never qualifies because red must stay under 200.
            if (p[0] > 100 && p[0] < 200 && std::abs(p[0] - p[1]) < 10 && std::abs(p[1] - p[2]) < 10)
                ++n.grey;
        }
    return n;
}

class InfoOverlays : public overlay_gl_test {
  protected:
    // Taken at construction, before SetUp changes window_size, so TearDown can put it back.
    const client_size saved_window_size = window_size;
    const scratch_directory scratch{"kvl_info_overlays"};

    // Alpha blending lets translucent panel backgrounds mix with the cleared target, and
    // window_size matches the target so window-sized layout lands on the read-back pixels.
    void SetUp() override {
        gl_test::SetUp();
        set_up_overlay_view(size);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        window_size = {size, size};
    }
    // Clears the globals the tests fill, so a loaded image, chart view or countdown does not leak
    // into the next test.
    void TearDown() override {
        overlay_media = {};
        chart_view = {};
        countdown = {};
        window_size = saved_window_size;
        gl_test::TearDown();
    }
    // A w x h image of pure red written to a PNG of the test's scratch directory.
    std::string red_png(int w, int h) {
        image im;
        im.width = w;
        im.height = h;
        im.channels = 3;
        // Computed in 64 bits so w * h * 3 cannot overflow int; 64 x 16 gives 3072 bytes.
        im.byte_size = int64_t(w) * h * 3;
        im.data = new unsigned char[size_t(im.byte_size)];
        for (int64_t i = 0; i < im.byte_size; i += 3) {
            im.data[i] = 255;
            im.data[i + 1] = im.data[i + 2] = 0;
        }
        const std::string path =
            (scratch.path() / ("k45_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
        // The test expects an empty string back, which it treats as a successful write.
        EXPECT_EQ(save_image_file(im, path), "");
        return path;
    }
};

// Pointer at window (40, 40), which is y down. The panel's expected area, window rows 40 to 140,
// is read-back rows size - 140 to size - 40.
TEST_F(InfoOverlays, ThePanelAtThePointerFlushWithTheRightEdge) {
    // Window pixels: y down from the top; read-back rows go up from the bottom.
    draw_info_frame(draw, 40, 40, {"Title", "Type: Star"});
    image im = read_rgba(0, 0, size, size);
    const counts below_right = count(im, 40, size - 140, 200, size - 40);
    EXPECT_GT(below_right.white, 10);
    EXPECT_GT(below_right.lit, 1000);  // the panel's background
    // The column left of the pointer and the 40 rows above it stay dark.
    EXPECT_EQ(count(im, 0, 0, 40, size).lit, 0);
    EXPECT_EQ(count(im, 0, size - 40, size, size).lit, 0);

    clear_to(0, 0, 0, 1);
    // At x 250 the panel would overflow, so it is expected to shift left: lit within 8 pixels of
    // the right edge, but with the last column dark.
    draw_info_frame(draw, 250, 40, {"Title", "Type: Star"});
    im = read_rgba(0, 0, size, size);
    EXPECT_GT(count(im, size - 8, size - 140, size - 1, size - 60).lit, 20) << "reaches the right edge";
    EXPECT_EQ(count(im, size - 1, 0, size, size).lit, 0) << "with a margin";
}

TEST_F(InfoOverlays, AnImageLetterBoxedAndAPopUpWithoutTitle) {
    media_file_info item;
    item.type = MEDIA_IMAGE;
    item.title = "Title of the image";
    // A 4:1 image in the 256 square fits at about 256 x 64, leaving dark bands above and below.
    item.file_path = red_png(64, 16);
    set_overlay_media(item);
    draw_title_image(draw);
    image im = read_rgba(0, 0, size, size);
    EXPECT_GT(count(im, 0, 0, size, size).red, 1000) << "textured";
    EXPECT_NE(overlay_media.image.texture, 0u);
    EXPECT_EQ(overlay_media.image.width, 64);
    // Grey pixels are read as the title text.
    const int image_grey = count(im, 0, 0, size, size).grey;
    EXPECT_GT(image_grey, 10) << "the title";
    // Letter-boxed: the wide image leaves the top and bottom rows dark.
    EXPECT_EQ(count(im, 0, 0, size, 8).red, 0);

    clear_to(0, 0, 0, 1);
    // As a pop-up the same image is still drawn, but without any grey title.
    item.type = MEDIA_POPUP_IMAGE;
    set_overlay_media(item);
    draw_title_image(draw);
    im = read_rgba(0, 0, size, size);
    EXPECT_GT(count(im, 0, 0, size, size).red, 500);
    EXPECT_EQ(count(im, 0, 0, size, size).grey, 0);

    // An unreadable file: loaded, size 0, nothing drawn, not read again.
    clear_to(0, 0, 0, 1);
    // After a failed load, loaded is set and width is 0, so later draws skip the file.
    item.file_path = "/nonexistent/k45.png";
    set_overlay_media(item);
    draw_title_image(draw);
    EXPECT_TRUE(overlay_media.image.loaded);
    EXPECT_EQ(overlay_media.image.width, 0);
    EXPECT_EQ(count(read_rgba(0, 0, size, size), 0, 0, size, size).lit, 0);
}

TEST_F(InfoOverlays, TheSquareMarkerAtThePointer) {
    // The origin at the screen depth projects to the target's centre.
    pointer_position = {0, 0, global_settings.configuration.screen_z};
    draw_square_marker(draw);
    const image im = read_rgba(0, 0, size, size);
    const counts centre = count(im, size / 2 - 30, size / 2 - 30, size / 2 + 30, size / 2 + 30);
    EXPECT_GT(centre.white, 10);
    // The marker is only an outline, so its middle 4 x 4 pixels stay dark.
    EXPECT_EQ(count(im, size / 2 - 2, size / 2 - 2, size / 2 + 2, size / 2 + 2).lit, 0) << "an outline";
    pointer_position = {};
}

TEST_F(InfoOverlays, TheThemePagesTitle) {
    kvl_program program;
    program.title = "Theme";
    replace_program_list({program});
    // Selects the single program just installed.
    mode_array[PROGRAM] = 0;
    countdown.total = 30;
    countdown.remaining = 0;
    // Page 3 with remaining 0 draws the program title in white near the middle.
    draw_title_page(draw, 3);
    const image im = read_rgba(0, 0, size, size);
    EXPECT_GT(count(im, size / 4, size / 3, 3 * size / 4, 2 * size / 3).white, 10);
    replace_program_list({});
}

TEST_F(InfoOverlays, AnAttentionPageWithoutItsTextStillLoadsTheTitleImage) {
    const std::filesystem::path png = red_png(32, 32);
    const directory_slot saved = directories[DIR_LOCALE];
    // The locale directory points at the scratch folder so the bare file name resolves; the stale
    // flag forces the load.
    set_directory(directories[DIR_LOCALE], png.parent_path().string());
    language_texts = {};
    language_texts.title_image = png.filename().string();
    language_texts.title_image_stale = true;
    draw_title_page(draw, 1);
    // With empty texts, page 1 draws nothing yet still loads the 32 x 32 image.
    EXPECT_EQ(count(read_rgba(0, 0, size, size), 0, 0, size, size).lit, 0);
    EXPECT_TRUE(title_image.loaded);
    EXPECT_EQ(title_image.width, 32);
    EXPECT_NE(title_image.texture, 0u);
    // The theatre title then shows the image in place of its text.
    countdown.total = 10;
    draw_title_page(draw, 2);
    EXPECT_GT(count(read_rgba(0, 0, size, size), 0, 0, size, size).red, 100);
    // Restores the globals this test changed.
    title_image = {};
    language_texts = {};
    directories[DIR_LOCALE] = saved;
}

}  // namespace
