#pragma once
// What the dialogs share with the UI drawing inside the platform layer.

// Every open dialog drawn, in opening order, a raised one on top. Inside the UI frame.
void draw_dialogs();
// The tasks of run_after_ui_frame, in order; tasks they add wait for the next frame.
void run_after_ui_frame_tasks();
// Whether a dialog opened, was raised or closed since the last call: the UI then draws a few more
// frames, as a new window takes one frame to measure itself before it shows.
bool take_dialogs_changed();
// Whether any dialog is registered, one closing included: its texts may still be drawn.
bool dialogs_registered();
