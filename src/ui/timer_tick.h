#pragma once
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
