/*
 * Builds the answers a box offers from its button set and the caller's words. From that list it
 * derives the Enter answer, the Esc answer and the bracketed note printed on stderr. Each later
 * function takes the list box_choices returns, which always holds at least one choice.
 */
#include "platform/message_box_choices.h"

#include <algorithm>

std::vector<box_choice> box_choices(message_box_buttons buttons, const message_box_words& words) {
    switch (buttons) {
    case message_box_buttons::ok:
        return {{message_box_answer::ok, words.ok}};
    case message_box_buttons::ok_cancel:
        return {{message_box_answer::ok, words.ok}, {message_box_answer::cancel, words.cancel}};
    case message_box_buttons::yes_no:
        return {{message_box_answer::yes, words.yes}, {message_box_answer::no, words.no}};
    case message_box_buttons::yes_no_cancel:
        return {{message_box_answer::yes, words.yes},
                {message_box_answer::no, words.no},
                {message_box_answer::cancel, words.cancel}};
    }
    // A button value outside the four listed falls back to a lone OK.
    return {{message_box_answer::ok, words.ok}};
}

int default_choice(const std::vector<box_choice>& choices, int default_button) {
    // yes_no with default_button 5 clamps to 1, No; -2 gives 0, Yes.
    return std::clamp(default_button, 0, int(choices.size()) - 1);
}

message_box_answer escape_answer(const std::vector<box_choice>& choices) {
    for (const box_choice& choice : choices)
        if (choice.answer == message_box_answer::cancel) return choice.answer;
    // Without Cancel, the last button answers: yes_no gives No and ok gives OK.
    return choices.back().answer;
}

std::string choices_note(const std::vector<box_choice>& choices) {
    if (choices.size() < 2) return {};
    std::string note = " [";
    // Only the first text goes in without a slash, so Yes, No and Cancel give " [Yes/No/Cancel]".
    for (size_t i = 0; i < choices.size(); ++i) note += (i ? "/" : "") + choices[i].text;
    return note + "]";
}
