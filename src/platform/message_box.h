#pragma once
// Modal message boxes. When no one can answer (no display, or dialogs switched off by the setting
// below or by the environment switch KOVALU_NO_DIALOGS that tests and CI set) the caption and text
// go to stderr, followed by the answers in brackets when there is a choice, and the default answer
// comes back at once.
#include <string>
#include <string_view>

#include "platform/window.h"

enum class message_box_buttons { ok, ok_cancel, yes_no, yes_no_cancel };
enum class message_box_icon { none, error, warning, information, question };
enum class message_box_answer { ok, cancel, yes, no };

// The buttons' words, in the caller's language: the platform has none of its own.
struct message_box_words {
    std::string ok, cancel, yes, no;
    bool operator==(const message_box_words&) const = default;
};

// default_button counts the buttons from 0 in the order of their names (yes_no: 1 is No). The
// owner may be null.
message_box_answer show_message_box(window_handle owner, std::string_view text, std::string_view caption,
                                    const message_box_words& words,
                                    message_box_buttons buttons = message_box_buttons::ok,
                                    message_box_icon icon = message_box_icon::none, int default_button = 0);

void set_dialogs_enabled(bool enabled);
// False when the setting or the environment switch turned them off.
bool dialogs_enabled();
