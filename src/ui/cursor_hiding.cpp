/*
 * Shares the idle-cursor state between the tick that counts down and the main loop that hides the
 * cursor and later shows it again.
 */
#include "ui/cursor_hiding.h"

#include "platform/main_thread_wake.h"
#include "platform/timer.h"
#include "platform/window.h"

std::atomic<bool> cursor_hide_request{false};
std::atomic<float> cursor_hide_countdown{0};
std::atomic<bool> cursor_hidden{false};

void step_cursor_hide(float dt) {
    float left = cursor_hide_countdown;
    // Zero, negative and NaN all mean that no countdown runs.
    if (!(left > 0)) return;
    left -= dt;
    if (left <= 0) {
        left = 0;
        cursor_hide_request = true;
        wake_main_thread();
    }
    cursor_hide_countdown = left;
}

void hide_cursor_on_request() {
    if (!cursor_hide_request) return;
    while (show_cursor(false) >= 0) sleep_ms(1);
    cursor_hidden = true;
    // Cleared last, after the cursor is already hidden.
    cursor_hide_request = false;
}

void restore_cursor(float countdown) {
    if (cursor_hidden) {
        while (show_cursor(true) < 0) sleep_ms(1);
        cursor_hidden = false;
    }
    cursor_hide_countdown = countdown;
}
