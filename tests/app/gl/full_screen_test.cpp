#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/app_command_handlers.h"
#include "app/main_window.h"
#include "core/seam.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "platform/keycodes.h"
#include "script/command_handlers.h"
#include "script/mode_commands.h"
#include "script/state_commands.h"
#include "shell_test_support.h"
#include "ui/menu_bar_window.h"

namespace {

// The full-screen switch on a real window under the test display. Alt+Enter goes through the command
// engine itself: the mode-option command stores the value and its side effect switches the window.
class FullScreen : public ShellDirectory {
  protected:
    void SetUp() override {
        ShellDirectory::SetUp();
        register_state_commands();
        register_app_command_handlers();
        window_params params;
        params.title = "full screen";
        params.rect = windowed_;
        params.opengl = false;
        window_ = create_window(params, main_wndproc_without_create);
        ASSERT_NE(window_, nullptr) << platform_error();
        main_window = window_;
        menu_bar_shown = true;
        screen_ = monitor_rect(window_);
        ASSERT_GT(screen_.width(), windowed_.width());
    }
    void TearDown() override {
        destroy_window(window_);
        main_window = nullptr;
        ShellDirectory::TearDown();
    }
    // The window procedure of the stand-alone window, but neither GL nor the input timer for this window.
    static intptr_t main_wndproc_without_create(window_handle window, const message& m) {
        if (m.kind == message_kind::create || m.kind == message_kind::destroy) return 0;
        return main_wndproc(window, m);
    }
    message to_window(message_kind kind, uintptr_t wparam, int x = 0, int y = 0) const {
        message m;
        m.window = window_;
        m.kind = kind;
        m.wparam = wparam;
        m.x = x;
        m.y = y;
        return m;
    }
    void switch_to(int value) {
        mode_array[FULL_SCREEN] = value;
        set_full_screen();
    }
    void expect_windowed(const window_rect& rect) {
        EXPECT_EQ(get_window_rect(window_), rect);
        EXPECT_EQ(get_window_style(window_), (window_style{.bordered = true, .topmost = false}));
        EXPECT_TRUE(menu_bar_shown);
        EXPECT_EQ(get_full_screen_rect(), window_rect{});
    }
    void expect_full_screen(const window_rect& rect) {
        EXPECT_EQ(get_window_rect(window_), rect);
        EXPECT_EQ(get_window_style(window_), (window_style{.bordered = false, .topmost = true}));
        EXPECT_FALSE(menu_bar_shown);
        EXPECT_EQ(get_full_screen_rect(), rect);
    }

    seam_guard<command_handler_tables> handlers_{command_handlers};
    const window_rect windowed_{100, 120, 500, 420};
    window_rect screen_;
    window_handle window_ = nullptr;
};

TEST_F(FullScreen, EnterAndLeaveRestoreTheWindow) {
    switch_to(1);
    expect_full_screen(screen_);
    switch_to(0);
    expect_windowed(windowed_);
    switch_to(2);
    expect_full_screen(virtual_screen_rect());
    // From one monitor to all and back to the window: still the window from before.
    switch_to(1);
    switch_to(2);
    switch_to(0);
    expect_windowed(windowed_);
}

TEST_F(FullScreen, LeavingReturnsToThePlacementTakenAtMaximising) {
    const message maximized = to_window(message_kind::size, size_maximized, 800, 600);
    dispatch_message(maximized);
    EXPECT_TRUE(window_maximized);
    // The window manager moves the maximised window; its placement was taken before.
    set_window_rect(window_, {0, 0, 800, 600});
    switch_to(1);
    switch_to(0);
    EXPECT_EQ(get_window_placement(window_).normal_rect, windowed_);

    // Maximising while full screen takes no placement.
    window_maximized = false;
    switch_to(1);
    dispatch_message(maximized);
    EXPECT_FALSE(window_maximized);
}

TEST_F(FullScreen, AltEnterTogglesAndShiftTakesAllMonitors) {
    const message alt_enter = to_window(message_kind::sys_key_down, vk_return);
    dispatch_message(alt_enter);
    expect_full_screen(screen_);
    EXPECT_EQ(mode_array[FULL_SCREEN], 1);
    dispatch_message(alt_enter);
    expect_windowed(windowed_);
    set_key_down(vk_lshift, true);
    dispatch_message(alt_enter);
    set_key_down(vk_lshift, false);
    expect_full_screen(virtual_screen_rect());
    EXPECT_EQ(mode_array[FULL_SCREEN], 2);
    dispatch_message(alt_enter);
    // The network window does not take Alt+Enter.
    EXPECT_EQ(network_wndproc(window_, alt_enter), 0);
    expect_windowed(windowed_);
    EXPECT_EQ(mode_array[FULL_SCREEN], 0);
}

TEST_F(FullScreen, ASwitchRequestedByAnotherThreadRunsOnTheMainThread) {
    std::atomic<bool> done{false};
    std::thread timer_thread([&] {
        switch_to(1);
        done = true;
    });
    message m;
    while (!done)
        if (peek_message(m)) dispatch_message(m);
    timer_thread.join();
    expect_full_screen(screen_);
}

}  // namespace
