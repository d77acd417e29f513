#pragma once
#include <cstdint>

// The periodic input tick, on the timer thread: while the window is active one poll of the gamepad and
// its mapped keys, the handler of the current sub-mode and the navigation steps that run (the target
// change, the view-target turn, the head reset and the scale change, in that order), one redraw when
// anything moved or input has just ended; then the count-down of the title pages. A display machine
// follows the controller's commands instead.
// A tick waits for the scene lock that a view holds while it is drawn, so where frames are slow ticks
// come late: each moves its animations on by `elapsed_ms`, the time since the tick before, so that
// they last as long however long a frame takes (one period when ticks come on time).
void timer_tick(unsigned elapsed_ms);
// The time the running tick moves things on by, in milliseconds: its elapsed_ms, at least 1 and at
// most longest_tick_ms or one period, the longer; one period outside a tick. Timer thread.
unsigned tick_ms();
// The timer's period, the settings' TimerInterval, in milliseconds.
unsigned tick_period_ms();
// After a stall (a long load on the main thread) an animation goes on from where it was, not far on.
inline constexpr unsigned longest_tick_ms = 1000;
// The running tick cut into the timer periods it stands for, the last one what is left, each given to
// `step` in seconds: an inertia stepped so coasts the same however late the ticks come.
template <class Step>
void for_each_period(Step&& step) {
    const unsigned period = tick_period_ms();
    unsigned left = tick_ms();
    for (; left > period; left -= period) step(float(period) / 1000);
    step(float(left) / 1000);
}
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
