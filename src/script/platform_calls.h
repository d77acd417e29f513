#pragma once
// What the command engine and the key and mouse handlers ask of the platform: the clocks that time
// the animations and the drags, the modal message box and the mouse capture. A seam, so that tests
// drive the clocks and answer the message box.
#include <cstdint>
#include <string_view>

#include "platform/message_box.h"
#include "platform/window.h"

struct platform_services {
    // The clock the animations and sequences advance by.
    int64_t (*now_100ns)() = nullptr;
    // The time of the input being handled, which times drags and their coasting: a release that a
    // long frame kept waiting still follows its last move closely.
    uint32_t (*input_time_ms)() = nullptr;
    message_box_answer (*show_message_box)(window_handle owner, std::string_view text,
                                           std::string_view caption, const message_box_words& words,
                                           message_box_buttons buttons, message_box_icon icon,
                                           int default_button) = nullptr;
    void (*capture_mouse)(bool capture) = nullptr;
};

// Bound to the platform at start-up (app/joints.cpp).
extern platform_services platform_calls;
