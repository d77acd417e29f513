#include "platform/message_box.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/box_focus.h"
#include "platform/message_box_choices.h"
#include "platform/window_box.h"
#include "platform/window_internal.h"
#include "platform/x_errors.h"

namespace {

// Written by set_dialogs_enabled, read by a message box on any thread; atomic.
std::atomic<bool> dialogs_setting{true};

Uint32 icon_flags(message_box_icon icon) {
    switch (icon) {
    case message_box_icon::error:
        return SDL_MESSAGEBOX_ERROR;
    case message_box_icon::warning:
        return SDL_MESSAGEBOX_WARNING;
    case message_box_icon::information:
    case message_box_icon::question:
        return SDL_MESSAGEBOX_INFORMATION;
    case message_box_icon::none:
        return 0;
    }
    return 0;
}

bool display_available() {
    if (video_ready()) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The box may run in a child process that the video system forks and waits for: a child forked while a
// box opens ends with the thread that waits for it, so that an ended Kovalu leaves no box behind.
std::atomic<pid_t> box_parent{0};

void end_with_parent() {
    const pid_t parent = box_parent.load();
    if (parent == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);  // it ended before the line above
}

class box_child_guard {
  public:
    box_child_guard() {
        static const bool registered = pthread_atfork(nullptr, nullptr, end_with_parent) == 0;
        (void)registered;
        box_parent = getpid();
    }
    ~box_child_guard() { box_parent = 0; }
    box_child_guard(const box_child_guard&) = delete;
    box_child_guard& operator=(const box_child_guard&) = delete;
};

}  // namespace

void set_dialogs_enabled(bool enabled) {
    dialogs_setting = enabled;
}

bool dialogs_enabled() {
    const char* off = std::getenv("KOVALU_NO_DIALOGS");
    return dialogs_setting && !(off && *off && std::strcmp(off, "0") != 0);
}

namespace {

// The platform's own box; false when it could not be shown.
bool show_platform_box(window_handle owner, const message_box_request& request,
                       const std::vector<box_choice>& choices, message_box_answer& answer) {
    const int default_index = default_choice(choices, request.default_button);
    // Esc answers as closing the box does: Cancel or No.
    const message_box_answer escape = escape_answer(choices);
    std::vector<SDL_MessageBoxButtonData> data;
    for (int i = 0; i < int(choices.size()); ++i) {
        Uint32 flags = i == default_index ? Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) : 0u;
        if (choices[i].answer == escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({flags, int(choices[i].answer), choices[i].text.c_str()});
    }
    const SDL_MessageBoxData box{icon_flags(request.icon),
                                 window_exists(owner) ? owner->sdl : nullptr,
                                 request.caption.c_str(),
                                 request.text.c_str(),
                                 int(data.size()),
                                 data.data(),
                                 nullptr};
    int pressed = -1;
    bool shown = false;
    {
        install_x_error_handlers();
        const box_child_guard child;
        const box_focus focus;
        shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    }
    // What was typed while the box was up was typed at it: none of it reaches the view, nor asks
    // the question again.
    drop_keys_typed_meanwhile();
    if (shown) answer = pressed < 0 ? escape : message_box_answer(pressed);
    return shown;
}

message_box_answer show_box(window_handle owner, const message_box_request& request) {
    const std::vector<box_choice> choices = box_choices(request.buttons, request.words);
    if (dialogs_enabled() && display_available()) {
        if (window_box_can_wait()) return run_window_box(request);
        message_box_answer answer = message_box_answer::ok;
        if (show_platform_box(owner, request, choices, answer)) return answer;
        // Switched on, yet not shown (on X, for one, when the server has no font for the box): said
        // once, so that the box's text on stderr is not taken for the switch at work.
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            std::fprintf(stderr, "Message boxes cannot be shown here (%s); their texts follow.\n",
                         SDL_GetError());
    }
    std::fprintf(stderr, "%s: %s%s\n", request.caption.c_str(), request.text.c_str(),
                 choices_note(choices).c_str());
    return choices[size_t(default_choice(choices, request.default_button))].answer;
}

}  // namespace

message_box_answer show_message_box(window_handle owner, std::string_view text, std::string_view caption,
                                    const message_box_words& words, message_box_buttons buttons,
                                    message_box_icon icon, int default_button) {
    return show_box(owner, {std::string(text), std::string(caption), words, buttons, icon, default_button});
}

void open_message_box(message_box_request request, std::function<void(message_box_answer)> answered) {
    if (dialogs_enabled() && display_available() && window_box_can_open()) {
        open_window_box(request, std::move(answered));
        return;
    }
    const message_box_answer answer = show_box(nullptr, request);
    if (answered) answered(answer);
}
