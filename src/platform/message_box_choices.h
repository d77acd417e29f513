#pragma once
// The answers a message box offers and which of them Enter and Esc give, shared by every way a box
// is shown (in the window, by the platform's own box, on stderr).
#include <string>
#include <vector>

#include "platform/message_box.h"

struct box_choice {
    message_box_answer answer;
    std::string text;
};

// In the order of the buttons' names (yes_no_cancel: Yes, No, Cancel).
std::vector<box_choice> box_choices(message_box_buttons buttons, const message_box_words& words);
// The button Enter presses: default_button clamped to the buttons there are.
int default_choice(const std::vector<box_choice>& choices, int default_button);
// What Esc, or closing the box, answers: Cancel or No where there is one, else the one button.
message_box_answer escape_answer(const std::vector<box_choice>& choices);
// " [Yes/No]": what a box that asks would have offered; nothing for a box with one button.
std::string choices_note(const std::vector<box_choice>& choices);
