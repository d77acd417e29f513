#pragma once
#include <cstdint>

// The periodic input tick, on the timer thread: while the window is active one poll of the gamepad and
// its mapped keys, the handler of the current sub-mode and the navigation steps that run (the target
// change, the view-target turn, the head reset and the scale change, in that order), one redraw when
// anything moved or input has just ended; then the count-down of the title pages. A display machine
// follows the controller's commands instead.
void timer_tick();
// One input step; true when the handler acted or a navigation step moved.
bool poll_gamepad();
// Set by any input step that changed the view during the current tick.
void mark_input_active();
// The flag above, read.
bool input_active();

void gamepad_acquire(bool acquire);

// What the next input tick would have to do, seen after a tick.
struct input_tick_activity {
    bool moved = false;               // the tick's handler acted or a navigation step moved
    bool input_held = false;          // a key or mouse button is down
    bool input_active = false;        // input was active in the tick: its end asks for a redraw
    bool gamepad_open = false;        // its sticks and buttons are read, not sent as events
    bool gamepad_looked_for = false;  // enabled, the window active and no device open yet
    bool countdown_running = false;   // the title pages count ticks
    bool cursor_countdown = false;    // the idle cursor is counted down to hiding
    int realtime_due_ms = -1;         // the real-time clock's next update; -1 when it is off
};
// How long the input timer may rest after a tick: -1 not at all, 0 until woken (an event or a
// command), else at most that many milliseconds.
int input_timer_rest_ms(const input_tick_activity& activity);
// The activity after the last tick, read from the program's state; `now_ms` on the millisecond clock.
input_tick_activity input_tick_activity_now(uint32_t now_ms);
