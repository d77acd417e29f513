/*
 * Wraps the two platform calls the key and mouse handlers need: a Yes/No question box in the
 * current dialog words, and a close message posted to a window.
 */
#include "ui/input_platform.h"

#include "gfx/dialog_words.h"
#include "platform/messages.h"
#include "script/platform_calls.h"

// Enter alone does not end the program.
message_box_answer ask_yes_no(window_handle owner, std::string_view text, std::string_view caption) {
    return platform_calls.show_message_box(owner, text, caption, current_box_words(),
                                           message_box_buttons::yes_no, message_box_icon::question, 1);
}

void post_close(window_handle window) {
    message m;
    m.window = window;
    m.kind = message_kind::close;
    post_message(m);
}
