#pragma once
// Modal message boxes. Once the window's UI is up, a box is one of its dialogs, in the interface font;
// before that (or where the main thread cannot wait for it there) it is the platform's own. When no
// one can answer (no display, or dialogs switched off by the setting below or by the environment
// switch KOVALU_NO_DIALOGS that tests and CI set) the caption and text go to stderr, followed by the
// answers in brackets when there is a choice, and the default answer comes back at once. Enter gives
// the default button, Esc Cancel or No where there is one.
#include <functional>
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

struct message_box_request {
    std::string text, caption;
    message_box_words words;
    message_box_buttons buttons = message_box_buttons::ok;
    message_box_icon icon = message_box_icon::none;
    int default_button = 0;
};
// For a caller that cannot wait, such as a dialog's own drawing: returns at once, and `answered`
// (which may be empty) gets the answer on the main thread once the box in the window is answered.
// Where no box can show in the window it is shown or printed as show_message_box does, and answered
// before this returns. A box whose window goes first is never answered.
void open_message_box(message_box_request request, std::function<void(message_box_answer)> answered);

void set_dialogs_enabled(bool enabled);
// False when the setting or the environment switch turned them off.
bool dialogs_enabled();
