#pragma once
// What the stand-alone and the network window procedures do alike.
#include <cstdint>

#include "platform/messages.h"

// Handles the message when it is one of those both procedures treat the same way; false otherwise.
bool handle_common_message(window_handle window, const message& m, intptr_t& result);
// Hides the cursor when the input timer asked for it.
void hide_cursor_on_request();
// Shows the cursor again when the program hid it, then sets the idle countdown.
void restore_cursor(float countdown);
// Sleeps 1 ms when the loop pass that began at `pass_start` (100 ns ticks) took less than 1 ms.
void sleep_if_idle(int64_t pass_start);
// The size message a window receives when it is shown, and the paint that follows.
void send_window_size(window_handle window);
void update_window(window_handle window);
// A window that could not be created: the message box, and the reason on stderr.
void report_window_failure();
