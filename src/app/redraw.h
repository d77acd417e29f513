#pragma once
// Redraw requests, one way everywhere: the no-parameter command 90 (a low-resolution frame, while
// input is active and the settings allow it) or 91, which set the frame-requested flag and reach the
// display machines; stand-alone the main window is also invalidated. A display machine asks for
// nothing: it renders what the controller requests. Any thread.
void request_redraw();
// The two commands as plain calls.
void request_low_res_frame();
void request_frame();
// What commands 90 and 91 do: the frame-requested flag set, low-resolution drawing as given.
void set_frame_requested(bool low_resolution);
// Which command a request executes; 0 for none.
int redraw_command();
