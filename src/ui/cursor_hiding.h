#pragma once
// The cursor that hides itself while the mouse rests: the input tick counts the idle time down and
// asks, the main thread's loop hides the cursor, and a key or a move of the mouse shows it again.
#include <atomic>

// The timer thread counts down and asks; the main thread's loop hides the cursor and resets both.
extern std::atomic<bool> cursor_hide_request;
extern std::atomic<float> cursor_hide_countdown;  // seconds; not above 0: no countdown
// The program hid the cursor and has not shown it since.
extern std::atomic<bool> cursor_hidden;

// One tick of dt seconds of the countdown; where it runs out, the loop is asked and woken.
void step_cursor_hide(float dt);
// Hides the cursor when the input tick asked for it.
void hide_cursor_on_request();
// Shows the cursor again when the program hid it, then sets the idle countdown (-1: never hide, 0:
// none).
void restore_cursor(float countdown);
