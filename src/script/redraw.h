#pragma once
// Redraw requests, one way everywhere: the no-parameter COMMAND_LOW_RES_FRAME (a low-resolution frame, while
// input is active and the settings allow it) or 91, which set the frame-requested flag and reach the
// display machines; stand-alone the main window is also invalidated. A display machine asks for
// nothing: it renders what the controller requests. Any thread.
#include <atomic>

void request_redraw();
// What COMMAND_LOW_RES_FRAME and COMMAND_FRAME do: the frame-requested flag set, low-resolution drawing as
// given.
void set_frame_requested(bool low_resolution);
// Which command a request executes; 0 for none.
int redraw_command();

// Set by the frame commands and by a paint of the network window; the network loop renders and
// clears it on the main thread.
extern std::atomic<bool> frame_requested;
// The requested frame may be drawn at low resolution; written with frame_requested.
extern std::atomic<bool> low_res_drawing;
// Input moved the view since the last input tick; the input timer thread writes it, any thread reads it.
extern std::atomic<bool> input_active_now;
