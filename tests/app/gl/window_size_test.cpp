/*
 * Sends size messages straight to the main or network window procedure of a small window with a GL
 * context. It then reads back the stored window size, how many draw windows took the new size, and
 * the GL viewport. SetUp creates the context and releases it, so that viewport() can make it
 * current when it reads. TearDown resets the shared settings, draw windows and menu-bar flag that
 * the tests change.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>

#include "app/frame.h"
#include "display/display_layout.h"
#include "display/window_frame.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "shell_test_support.h"
#include "ui/menu_bar.h"
#include "ui/menu_bar_window.h"

namespace {

// Size messages of the stand-alone and the network window on a window with a GL context.
class WindowSize : public ShellDirectory {
  protected:
    void SetUp() override {
        ShellDirectory::SetUp();
        window_params params;
        params.title = "size";
        params.rect = {0, 0, 64, 64};
        window_ = create_window(params, nullptr);
        ASSERT_NE(window_, nullptr) << platform_error();
        main_gl_context = create_gl_context(window_);
        ASSERT_NE(main_gl_context, nullptr) << platform_error();
        release_gl_current();
        main_window = window_;
        global_settings = kvl_settings{};
        draw_windows = {};
    }
    void TearDown() override {
        delete_gl_context(main_gl_context);
        main_gl_context = nullptr;
        destroy_window(window_);
        main_window = nullptr;
        menu_bar_shown = false;
        global_settings = kvl_settings{};
        draw_windows = {};
        ShellDirectory::TearDown();
    }
    void send_size(int width, int height, uintptr_t type = size_restored) {
        message m;
        m.window = window_;
        m.kind = message_kind::size;
        m.wparam = type;
        m.x = width;
        m.y = height;
        // Calls the procedure directly instead of posting the message, so its effects are done
        // when send_size returns.
        procedure_(window_, m);
    }
    std::array<int, 4> viewport() {
        std::array<int, 4> v{};
        make_gl_current(window_, main_gl_context);
        glGetIntegerv(GL_VIEWPORT, v.data());
        release_gl_current();
        return v;
    }
    // The draw windows laid out for this size.
    static int resized_to(int width, int height) {
        int count = 0;
        for (const kvl_draw_window& w : draw_windows) count += w.width == width && w.height == height;
        return count;
    }

    window_procedure procedure_ = main_wndproc;
    window_handle window_ = nullptr;
};

TEST_F(WindowSize, DrawWindowsAndViewportFollowTheDrawingArea) {
    menu_bar_shown = true;
    const int strip = menu_bar_height();
    ASSERT_GT(strip, 0);
    // The menu bar strip comes off the height: the drawing area of a 300 by 220 window is 220
    // minus the strip, and seven draw windows and the viewport take that size.
    const int height = 220 - strip;
    send_size(300, 220);
    EXPECT_EQ(window_size.width, 300);
    EXPECT_EQ(window_size.height, height);
    EXPECT_EQ(resized_to(300, height), 7);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 300, height}));

    // Minimised: nothing changes.
    send_size(0, 0, size_minimized);
    EXPECT_EQ(window_size.width, 300);
    EXPECT_EQ(resized_to(300, height), 7);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 300, height}));
}

TEST_F(WindowSize, TheNetworkWindowKeepsTheSizeOfItsDisplayArea) {
    global_settings.network.network_mode = true;
    procedure_ = network_wndproc;
    // With the display area preset to 320 by 240, a 500 by 400 size message still lays out seven
    // draw windows at 500 by 400, yet the stored size and viewport stay at the display area.
    window_size = {320, 240};
    send_size(500, 400);
    EXPECT_EQ(window_size.width, 320);
    EXPECT_EQ(resized_to(500, 400), 7);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 320, 240}));
}

}  // namespace
