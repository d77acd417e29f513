/*
 * Opens the splash window in a fresh directory and checks what it shows: the picture read from
 * data/kovalu_splash.png, the loading message looked up from the string table, and what is left
 * once it closes. The fixture sets the default directories and version title before each test, and
 * closes the splash after it, so a failed assertion leaves no window behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/splash.h"
#include "formats/paths.h"
#include "formats/version.h"
#include "gfx/image_files.h"
#include "gfx/ui_strings.h"
#include "shell_test_support.h"

namespace {

class SplashWindow : public ShellDirectory {
  protected:
    void SetUp() override {
        ShellDirectory::SetUp();
        init_default_directories();
        std::filesystem::create_directories("data");
        format_version_title();
    }
    void TearDown() override {
        close_splash();
        ShellDirectory::TearDown();
    }
};

TEST_F(SplashWindow, ShowsThePictureAndItsMessagesUntilClosed) {
    image picture;
    // Sixteen by eight with one channel and every byte 128, so the bitmap's first byte shows that
    // the picture was read back as saved.
    picture.resize(16, 8, 1);  // grey
    std::memset(picture.data, 128, size_t(picture.byte_size));
    ASSERT_EQ(save_image_file(picture, "data/kovalu_splash.png"), "");

    open_splash_window();
    window_handle window = splash_window;
    ASSERT_NE(window, nullptr) << platform_error();
    EXPECT_EQ(get_window_rect(window), splash_rect(monitor_rects().front()));
    ASSERT_NE(splash_bitmap.bits, nullptr);
    EXPECT_EQ(splash_bitmap.header.width, 16);
    EXPECT_EQ(splash_bitmap.bits[0], 128);

    set_string_item("LOADING_STARS: Loading stars");
    show_loading_message("LOADING_STARS");
    EXPECT_EQ(loading_message(), "Loading stars");
    // Painting on request, as after being uncovered.
    invalidate_window(window);
    message m;
    while (peek_message(m)) dispatch_message(m);

    close_splash();
    EXPECT_EQ(splash_window, nullptr);
    EXPECT_FALSE(window_exists(window));
    EXPECT_EQ(splash_bitmap.bits, nullptr);
    // Closing again, and messages without a splash, do nothing.
    close_splash();
    show_loading_message("LOADING_PLANETS");
    EXPECT_EQ(loading_message(), "Loading stars");
}

TEST_F(SplashWindow, AMissingOrDamagedPictureLeavesTheBlackBackground) {
    // The empty string writes nothing, so the first pass meets a missing file in the fresh
    // directory; the second pass writes text that is not a PNG.
    for (const char* content : {"", "not a png"}) {
        if (*content) std::ofstream("data/kovalu_splash.png") << content;
        open_splash_window();
        ASSERT_NE(splash_window, nullptr);
        EXPECT_EQ(splash_bitmap.bits, nullptr) << content;
        close_splash();
    }
}

}  // namespace
