#pragma once
// A message box drawn as a modal dialog of the window's UI, in the interface font like every other
// dialog. Main thread only.
#include <functional>

#include "platform/message_box.h"

// Whether a box opened now shows in the window.
bool window_box_can_open();
// Whether the main thread may also wait there for the answer, handling messages meanwhile: not
// while it draws a frame, and not in a task another thread may be waiting for holding a lock.
bool window_box_can_wait();

// Opens it and returns at once; `answered` (may be empty) gets the answer from the box's drawing.
void open_window_box(const message_box_request& request, std::function<void(message_box_answer)> answered);
// Opens it and handles the window's messages until it is answered. A quit asked meanwhile closes it
// with Esc's answer and is asked again for the loop outside; so does the window going.
message_box_answer run_window_box(const message_box_request& request);
