/*
 * Shows a message box as a modal dialog: open_box turns a request into a box_state shared by the
 * dialog's draw and cancel callbacks, opens the dialog and asks for UI frames so that it appears.
 * box_state::give records the answer once, whether it comes from a button, from Enter (the default
 * choice) or from the dialog's cancel (the Esc answer). open_window_box returns at once and leaves
 * the answer to the callback; run_window_box dispatches messages until the box is answered or
 * gone.
 */
#include "platform/window_box.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/message_box_choices.h"
#include "platform/messages.h"
#include "platform/task_queue.h"
#include "platform/window_internal.h"
#include "platform/window_ui.h"

namespace {

// As wide as the other dialogs' buttons.
constexpr float BUTTON_WIDTH = 80;

// labels runs parallel to choices, so an index returned by the button row indexes both.
struct box_state {
    std::string text;
    std::vector<std::string> labels;
    std::vector<box_choice> choices;
    int default_index = 0;
    message_box_answer escape = message_box_answer::ok;
    std::optional<message_box_answer> answer;
    std::function<void(message_box_answer)> answered;

    // Any answer after the first is ignored, so the callback runs at most once.
    void give(message_box_answer a) {
        if (answer) return;
        answer = a;
        if (answered) answered(a);
    }
};

// False once answered, which closes it.
bool draw_box(box_state& box) {
    dialog_text(box.text);
    dialog_separator();
    // Negative when no button was pressed this frame; Enter then picks the default choice.
    const int pressed = dialog_button_row(box.labels, box.default_index, BUTTON_WIDTH);
    if (pressed >= 0)
        box.give(box.choices[size_t(pressed)].answer);
    else if (dialog_enter_pressed())
        box.give(box.choices[size_t(box.default_index)].answer);
    return !box.answer;
}

std::shared_ptr<box_state> open_box(const message_box_request& request,
                                    std::function<void(message_box_answer)> answered, dialog_id& id) {
    // Shared by the two dialog callbacks and the caller, so the state stays alive while the dialog
    // holds its callbacks and after run_window_box has closed it.
    auto box = std::make_shared<box_state>();
    box->text = request.text;
    box->choices = box_choices(request.buttons, request.words);
    for (const box_choice& choice : box->choices) box->labels.push_back(choice.text);
    box->default_index = default_choice(box->choices, request.default_button);
    box->escape = escape_answer(box->choices);
    box->answered = std::move(answered);
    id = open_dialog({.title = request.caption,
                      .modal = true,
                      .width = 0,
                      .at_corner = false,
                      .draw = [box] { return draw_box(*box); },
                      .cancel = [box] { box->give(box->escape); },
                      .takes_early_keys = false});
    // Asks for frames so the dialog draws without waiting for an input event.
    ask_window_ui_frames();
    return box;
}

}  // namespace

bool window_box_can_open() {
    return is_main_thread() && window_ui_shown();
}

bool window_box_can_wait() {
    return window_box_can_open() && !painting() && !running_main_thread_task();
}

void open_window_box(const message_box_request& request, std::function<void(message_box_answer)> answered) {
    dialog_id id = 0;
    open_box(request, std::move(answered), id);
}

message_box_answer run_window_box(const message_box_request& request) {
    dialog_id id = 0;
    const std::shared_ptr<box_state> box = open_box(request, nullptr, id);
    // Ends when answered, when the dialog was closed elsewhere, or when the window's UI is gone;
    // wait_message(-1) blocks until a message arrives and the conditions are then checked again.
    while (!box->answer && dialog_is_open(id) && window_ui_shown()) {
        message m;
        if (!peek_message(m)) {
            wait_message(-1);
            continue;
        }
        if (m.kind == message_kind::quit) {
            // The quit is posted again so the outer message loop still sees it.
            post_quit_message(int(m.wparam));
            break;
        }
        dispatch_message(m);
    }
    close_dialog(id);
    // Still unanswered when the loop was left by a quit or by the UI going, which gives the Esc
    // answer.
    return box->answer.value_or(box->escape);
}
