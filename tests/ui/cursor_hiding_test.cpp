// The cursor that hides itself, through the platform's show count: hidden once when the count-down
// runs out and the loop takes the request, shown once again by a key or a move, so that the count
// stays balanced and the cursor never stays hidden behind a second hide.
#include "ui/cursor_hiding.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

// The platform's show count, left as it was: the cursor shows while it is not below 0.
int show_count() {
    show_cursor(true);
    return show_cursor(false);
}

class CursorHiding : public testing::Test {
  protected:
    void SetUp() override {
        cursor_hide_request = false;
        cursor_hide_countdown = 0;
        shown = show_count();
        ASSERT_GE(shown, 0);
    }
    void TearDown() override {
        restore_cursor(0);
        EXPECT_EQ(show_count(), shown);
    }
    int shown = 0;
};

TEST_F(CursorHiding, HidesOnceWhenTheCountDownRunsOutAndShowsOnceAgain) {
    restore_cursor(0.01f);  // the mouse moved
    hide_cursor_on_request();
    EXPECT_FALSE(cursor_hidden) << "nothing asked yet";
    step_cursor_hide(0.02f);
    ASSERT_TRUE(cursor_hide_request);
    hide_cursor_on_request();
    EXPECT_TRUE(cursor_hidden);
    EXPECT_FALSE(cursor_hide_request);
    EXPECT_LT(show_count(), 0);
    const int hidden_count = show_count();
    hide_cursor_on_request();
    EXPECT_EQ(show_count(), hidden_count) << "no second hide without a new request";

    restore_cursor(3);  // a key or a move
    EXPECT_FALSE(cursor_hidden);
    EXPECT_EQ(show_count(), shown);
    EXPECT_EQ(cursor_hide_countdown, 3.0f);
    restore_cursor(3);
    EXPECT_EQ(show_count(), shown) << "shown already: not shown twice";
}

// Once the mouse has left the window (-1) or a key was typed (0), resting never hides it.
TEST_F(CursorHiding, NoCountDownAfterTheMouseLeftOrAKey) {
    for (const float countdown : {-1.0f, 0.0f}) {
        restore_cursor(countdown);
        step_cursor_hide(100);
        EXPECT_FALSE(cursor_hide_request) << countdown;
        EXPECT_EQ(cursor_hide_countdown, countdown);
    }
}

}  // namespace
