#pragma once
// The exit question and the close, as the key and mouse handlers ask for them.
#include <string_view>

#include "platform/message_box.h"
#include "platform/window.h"

// Yes and No with the question icon, No the default.
message_box_answer ask_yes_no(window_handle owner, std::string_view text, std::string_view caption);
// A close posted to the window: its shutdown follows in the message loop.
void post_close(window_handle window);
