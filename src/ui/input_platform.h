#pragma once
// What the key and mouse handlers ask of the platform and the shell: the millisecond clock that times
// drags, the modal message box, the mouse capture and the cursor that hides itself. A seam, so that
// tests inject a clock and answer the message box.
#include <cstdint>
#include <string_view>

#include "platform/message_box.h"
#include "platform/window.h"

struct input_platform_services {
    uint32_t (*now_ms)() = nullptr;
    message_box_answer (*show_message_box)(window_handle owner, std::string_view text,
                                           std::string_view caption, message_box_buttons buttons,
                                           message_box_icon icon, int default_button) = nullptr;
    void (*capture_mouse)(bool capture) = nullptr;
    // Shows the cursor when it was hidden and sets the idle count-down (-1: never hide, 0: none).
    void (*restore_cursor)(float countdown) = nullptr;
};

// Yes and No with the question icon, No the default.
message_box_answer ask_yes_no(window_handle owner, std::string_view text, std::string_view caption);
// A close posted to the window: its shutdown follows in the message loop.
void post_close(window_handle window);

// Bound to the platform and the shell at start-up (app/joints.cpp).
extern input_platform_services input_platform_calls;
