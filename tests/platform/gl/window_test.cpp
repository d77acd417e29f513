/*
 * Tests a window layer with a Windows-style message loop. Every window here sends its messages
 * through recording_procedure, which appends each one to the shared received vector, and the tests
 * then count those messages by kind. The Window fixture creates a framed window, drains and clears
 * the messages its creation caused, and destroys the window in TearDown. pump dispatches only what
 * is already queued, while pump_until keeps polling for late answers. Other threads only
 * invalidate, post or send; received is touched only by the main thread that pumps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/task_queue.h"
#include "platform/window.h"

namespace {

// What the window procedure received, in order. Main thread only.
std::vector<message> received;
// A one-shot switch: a test sets it, and the first paint clears it and invalidates again.
bool invalidate_on_first_paint = false;

// Each message is recorded before it is handled. A user message with wparam 99 answers 42 without
// the default procedure, which is the answer the cross-thread send test expects. Every other
// message goes to the default procedure.
intptr_t recording_procedure(window_handle window, const message& m) {
    received.push_back(m);
    if (m.kind == message_kind::paint && invalidate_on_first_paint) {
        invalidate_on_first_paint = false;
        invalidate_window(window);
    }
    if (m.kind == message_kind::user && m.wparam == 99) return 42;
    return default_window_procedure(window, m);
}

int count(message_kind kind) {
    return int(
        std::count_if(received.begin(), received.end(), [kind](const message& m) { return m.kind == kind; }));
}

void pump() {
    message m;
    while (peek_message(m)) dispatch_message(m);
}

// Pumps until the predicate holds or a generous limit passes (window managers and X answer late).
template <typename Predicate>
bool pump_until(Predicate done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The predicate is checked again, so one that turns true during the last pump still counts as
    // success.
    return done();
}

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        received.clear();
        // The rect is left, top, right, bottom, so this is 320 by 240 at (40, 50). The cursor and
        // placement tests depend on these numbers.
        window_ = create_window({"Kovalu", window_kind::framed, {40, 50, 360, 290}, false, true},
                                &recording_procedure);
        ASSERT_NE(window_, nullptr) << platform_error();
        // Pumping and then clearing keeps the messages caused by creation out of each test's
        // counts.
        pump();
        received.clear();
    }
    void TearDown() override {
        destroy_window(window_);
        pump();
    }

    window_handle window_ = nullptr;
};

TEST(WindowCreation, ProcedureGetsCreateFirstAndDestroyLast) {
    received.clear();
    window_handle window = nullptr;
    window = create_window({"Kovalu", window_kind::popup_topmost, {0, 0, 200, 100}, false, false},
                           &recording_procedure);
    ASSERT_NE(window, nullptr) << platform_error();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().kind, message_kind::create);
    EXPECT_EQ(received.front().window, window);
    EXPECT_EQ(get_window_style(window), (window_style{false, true}));
    destroy_window(window);
    EXPECT_EQ(received.back().kind, message_kind::destroy);
    EXPECT_FALSE(window_exists(window));
    // Destroying an already destroyed handle must send no second destroy message.
    destroy_window(window);
    EXPECT_EQ(count(message_kind::destroy), 1);
}

void create_without_display() {
    // Both variables are cleared so that creation finds no display. The child exits with 0 only if
    // creation returned null, and its stderr must contain "no display".
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    window_params params;
    params.rect = {0, 0, 100, 100};
    window_handle window = create_window(params, &recording_procedure);
    std::fprintf(stderr, "%s\n", platform_error().c_str());
    std::exit(window == nullptr ? 0 : 1);
}

// Runs in a fresh process (threadsafe death-test style) so that no display was opened before. No
// off-screen surface may be taken for a display.
TEST(WindowCreation, MissingDisplayIsAClearError) {
    // The threadsafe style runs the test in a fresh copy of the binary, so clearing the
    // environment affects only that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(create_without_display(), ::testing::ExitedWithCode(0), "no display");
}

TEST_F(Window, InvalidatesFromOtherThreadsGiveOnePaint) {
    // received is not cleared between rounds, so the expected count grows by one each round. The
    // 2000 invalidations in a round must merge into a single paint.
    for (int round = 1; round <= 2; ++round) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([this] {
                for (int i = 0; i < 500; ++i) invalidate_window(window_);
            });
        for (std::thread& thread : threads) thread.join();
        pump();
        EXPECT_EQ(count(message_kind::paint), round);
    }
    EXPECT_EQ(received.back().window, window_);
}

// The request is cleared before the paint runs, so one made while painting is not lost.
TEST_F(Window, InvalidateWhilePaintingPaintsOnceMore) {
    // The second paint is queued during the first paint, and the same pump picks it up.
    invalidate_on_first_paint = true;
    invalidate_window(window_);
    pump();
    EXPECT_EQ(count(message_kind::paint), 2);
}

TEST_F(Window, MessagesFromOtherThreadsReachTheProcedure) {
    std::atomic<bool> finished{false};
    intptr_t answer = 0;
    // send_message blocks until the main thread runs the procedure, and the main thread only does
    // so inside pump_until. finished lets the pumping loop stop.
    std::thread other([&] {
        message m;
        m.window = window_;
        m.kind = message_kind::user;
        m.wparam = 1025;
        post_message(m);
        m.wparam = 99;
        answer = send_message(m);
        finished = true;
    });
    pump_until([&] { return finished.load(); });
    other.join();
    EXPECT_EQ(answer, 42);
    // As with Windows, a sent message may overtake a posted one.
    ASSERT_EQ(count(message_kind::user), 2);
    for (const message& m : received) EXPECT_EQ(m.window, window_);
}

// The close goes to the default procedure, which destroys the window. The user message and paint
// queued after it are dropped, and dispatching to the dead window returns 0.
TEST_F(Window, CloseDestroysThroughTheDefaultProcedureAndDropsTheRest) {
    message m;
    m.window = window_;
    m.kind = message_kind::close;
    post_message(m);
    m.kind = message_kind::user;
    post_message(m);
    invalidate_window(window_);
    pump();
    EXPECT_FALSE(window_exists(window_));
    EXPECT_EQ(count(message_kind::destroy), 1);
    EXPECT_EQ(count(message_kind::user), 0);
    EXPECT_EQ(count(message_kind::paint), 0);
    EXPECT_EQ(dispatch_message(m), 0);
}

TEST_F(Window, ResizeGivesSizeThenTheEndOfSizing) {
    // 360 - 60 by 270 - 70 gives the 300 by 200 size that is checked below. The rect reads back at
    // once, before any pump.
    set_window_rect(window_, {60, 70, 360, 270});
    EXPECT_EQ(get_window_rect(window_), (window_rect{60, 70, 360, 270}));
    ASSERT_TRUE(pump_until([] { return count(message_kind::size) > 0; }));
    const auto size = std::find_if(received.begin(), received.end(),
                                   [](const message& m) { return m.kind == message_kind::size; });
    EXPECT_EQ(size->wparam, size_restored);
    EXPECT_EQ(size->x, 300);
    EXPECT_EQ(size->y, 200);
    // The window manager's own resizing (absent without one) ends in one exit message.
    if (count(message_kind::sizing) > 0) {
        EXPECT_TRUE(pump_until([] { return count(message_kind::exit_size_move) == 1; }));
    }
}

TEST_F(Window, FullScreenOverAllMonitorsAndBack) {
    const std::vector<window_rect> monitors = monitor_rects();
    ASSERT_FALSE(monitors.empty());
    const window_rect all = virtual_screen_rect();
    for (const window_rect& monitor : monitors) {
        EXPECT_LE(all.left, monitor.left);
        EXPECT_GE(all.right, monitor.right);
    }
    EXPECT_NE(std::find(monitors.begin(), monitors.end(), monitor_rect(window_)), monitors.end());

    const window_placement placement = get_window_placement(window_);
    const window_style style = get_window_style(window_);
    EXPECT_EQ(placement.normal_rect, (window_rect{40, 50, 360, 290}));
    EXPECT_FALSE(placement.maximized);
    EXPECT_EQ(style, (window_style{true, false}));

    // Full screen is style {false, true} stretched over the whole virtual screen. The saved style
    // and placement then bring back the creation rect.
    set_window_style(window_, {false, true});
    set_window_rect(window_, all);
    pump();
    EXPECT_EQ(get_window_style(window_), (window_style{false, true}));
    EXPECT_EQ(get_window_rect(window_), all);

    set_window_style(window_, style);
    set_window_placement(window_, placement);
    pump();
    EXPECT_EQ(get_window_style(window_), style);
    EXPECT_EQ(get_window_rect(window_), placement.normal_rect);
}

TEST_F(Window, CursorDisplayCountWorksTheWindowsWay) {
    // Each call returns the counter after it changes, starting from 0: two hides give -1 and -2,
    // and two shows give -1 and 0.
    EXPECT_EQ(show_cursor(false), -1);
    EXPECT_EQ(show_cursor(false), -2);
    EXPECT_EQ(show_cursor(true), -1);
    EXPECT_EQ(show_cursor(true), 0);
    warp_cursor(100, 120);
    int x = 0, y = 0;
    EXPECT_TRUE(cursor_position(window_, x, y));
    // The position is relative to the window at (40, 50), so (100, 120) reads as (60, 70).
    EXPECT_EQ(x, 100 - 40);
    EXPECT_EQ(y, 120 - 50);
}

}  // namespace
