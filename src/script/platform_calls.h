#pragma once
// What the command engine and the key and mouse handlers ask of the platform and the shell: the
// clocks that time the animations and the drags, the modal message box, the mouse capture and the
// cursor that hides itself. A seam, so that tests drive the clocks and answer the message box.
#include <cstdint>
#include <string_view>

#include "platform/message_box.h"
#include "platform/window.h"

struct platform_services {
    // The clock the animations and sequences advance by.
    int64_t (*now_100ns)() = nullptr;
    // The clock that times drags and their coasting.
    uint32_t (*now_ms)() = nullptr;
    message_box_answer (*show_message_box)(window_handle owner, std::string_view text,
                                           std::string_view caption, message_box_buttons buttons,
                                           message_box_icon icon, int default_button) = nullptr;
    void (*capture_mouse)(bool capture) = nullptr;
    // Shows the cursor when it was hidden and sets the idle count-down (-1: never hide, 0: none).
    void (*restore_cursor)(float countdown) = nullptr;
};

// Bound to the platform and the shell at start-up (app/joints.cpp).
extern platform_services platform_calls;
