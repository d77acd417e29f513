/*
 * Handles the main window's messages and paces the main loop. common_window_procedure turns each
 * platform message into a call on the input, switch, video or window services, passing keys the
 * handlers leave unhandled to the default procedure. pump_one_message and wait_for_next_pass make
 * one loop pass: take a message if there is one, then wait 1 ms or not at all while animations
 * run, and up to idle_wait_limit_ms when idle. create_main_window and show_and_paint open the main
 * window, reporting a failure on stderr and in a message box.
 */
#include "app/window_messages.h"

#include <cstdio>

#include "app/main_window.h"
#include "app/splash.h"
#include "display/video_player.h"
#include "formats/command_ids.h"
#include "formats/switch_ids.h"
#include "formats/version.h"
#include "gfx/dialog_words.h"
#include "gfx/ui_strings.h"
#include "platform/keycodes.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/mouse_input.h"
#include "platform/timer.h"
#include "scene/reset_view_target.h"
#include "script/animations.h"
#include "script/exec_calls.h"
#include "script/no_param_commands.h"
#include "script/redraw.h"
#include "script/sequences.h"
#include "script/switches.h"
#include "ui/key_bindings.h"
#include "ui/mouse.h"
#include "ui/mouse_drags.h"
#include "ui/timer_tick.h"

namespace {

constexpr int video_event_complete = 1;

void on_middle_button_up(int key_flags) {
    if (key_flags & mk_control) {
        // Ctrl with the middle button resets the view target. Shift toggles the info-window
        // switch, shares the switch bits and runs the star-label command when that switch drives
        // star labels. A plain middle click lands or takes off.
        reset_view_target();
    } else if (key_flags & mk_shift) {
        toggle_switch_bit(SWITCH_INFO_WINDOW_DISP);
        broadcast_switch_bits();
        if (is_star_label_switch(SWITCH_INFO_WINDOW_DISP)) exec_command_no_param(COMMAND_STAR_LABELS);
    } else {
        landing_takeoff();
    }
    // Repainted whichever branch ran.
    invalidate_window(main_window);
}

void on_video_events() {
    int event = 0;
    // Drains every pending video event without waiting; only the completion event clears the
    // playing state.
    while (video_get_event(event))
        if (event == video_event_complete) clear_video_playing();
}

void send_window_size(window_handle window) {
    const window_rect rect = get_window_rect(window);
    message size;
    size.window = window;
    size.kind = message_kind::size;
    // A size message built by hand so the window lays itself out at its current size before the
    // first paint.
    size.wparam = is_window_maximized(window) ? size_maximized : size_restored;
    size.x = rect.width();
    size.y = rect.height();
    dispatch_message(size);
}

void update_window(window_handle window) {
    message paint;
    paint.window = window;
    paint.kind = message_kind::paint;
    dispatch_message(paint);
}

}  // namespace

intptr_t common_window_procedure(window_handle window, const message& m) {
    // Mouse messages carry the modifier key flags in wparam.
    const int flags = int(m.wparam);
    switch (m.kind) {
    case message_kind::create:
        on_window_create(window);
        return 0;
    case message_kind::destroy:
        stop_frame_timer();
        main_window = nullptr;
        // The posted quit comes back from pump_one_message as pump_result::quit.
        post_quit_message(0);
        return 0;
    case message_kind::activate:
        window_active = m.wparam != wa_inactive;
        // The gamepad is acquired only while the window is active.
        gamepad_acquire(window_active);
        return 0;
    case message_kind::kill_focus:
        // The Shift release never arrives once the focus has gone.
        shift_held = false;
        run_sequence_at_exit = true;
        return 0;
    case message_kind::sys_key_down:
        // F10 and the keys typed with Alt are keys like any other here, so their bindings run; only
        // Alt+Enter is the stand-alone window's full-screen key.
        if (m.wparam == uintptr_t(vk_return)) return default_window_procedure(window, m);
        [[fallthrough]];
    case message_kind::key_down:
        // A non-zero result from on_key_down means the key was not handled, so the default
        // procedure sees it.
        return on_key_down(window, int(m.wparam)) != 0 ? default_window_procedure(window, m) : 0;
    case message_kind::sys_key_up:
    case message_kind::key_up:
        return on_key_up(window, int(m.wparam)) != 0 ? default_window_procedure(window, m) : 0;
    case message_kind::mouse_move:
        on_mouse_move(m.x, m.y, flags);
        return 0;
    case message_kind::left_button_down:
        // The third argument is 0 for a press and 1 for a release.
        on_left_button_down(m.x, m.y, 0, flags);
        return 0;
    case message_kind::left_button_up:
        on_left_button_up(m.x, m.y, 1, flags);
        return 0;
    case message_kind::left_button_double_click:
        on_double_click(m.x, m.y, flags);
        return 0;
    case message_kind::right_button_down:
        on_right_button_down(m.x, m.y, 0, flags);
        return 0;
    case message_kind::right_button_up:
        on_right_button_up(m.x, m.y, 1, flags);
        return 0;
    case message_kind::middle_button_up:
        on_middle_button_up(flags);
        return 0;
    case message_kind::mouse_wheel:
        on_mouse_wheel(m.wparam);
        return 0;
    case message_kind::user:
        // A user message makes the window drain the video graph's pending events.
        on_video_events();
        return 0;
    default:
        return default_window_procedure(window, m);
    }
}

pump_result pump_one_message() {
    message m;
    // Never waits: with no message it returns none at once.
    if (!peek_message(m)) return pump_result::none;
    if (m.kind == message_kind::quit) return pump_result::quit;
    dispatch_message(m);
    return pump_result::dispatched;
}

int loop_wait_ms(const loop_pass& pass) {
    if (!pass.animations_running) return idle_wait_limit_ms;
    // elapsed_100ns / 10 is microseconds: a pass under 1000 µs waits 1 ms, a longer one waits not
    // at all; 5000 units (500 µs) gives 1, 20000 units (2 ms) gives 0.
    return pass.elapsed_100ns / 10 < 1000 ? 1 : 0;
}

void wait_for_next_pass(int64_t pass_start) {
    const int wait_ms = loop_wait_ms({clock_100ns() - pass_start, animations_running()});
    // A wait of 0 skips the wait entirely.
    if (wait_ms > 0) wait_message(wait_ms);
}

std::string window_creation_failed_text() {
    // In the language in use; a data set without the text still says what happened.
    constexpr std::string_view key = "WINDOW_CREATION_FAILED";
    // Falls back to a fixed English text when the loaded UI strings lack the key.
    return is_ui_key(key) ? ui_text(key) : "The window could not be created";
}

window_handle create_main_window(window_kind kind, const window_rect& rect, window_procedure procedure) {
    window_params params;
    params.title = product_name;
    params.kind = kind;
    params.rect = rect;
    window_handle window = create_window(params, procedure);
    if (window) return window;
    // The topmost splash window is closed first so it cannot hide the error box.
    close_splash();
    std::fprintf(stderr, "%s: %s\n", product_name, platform_error().c_str());
    show_message_box(nullptr, window_creation_failed_text(), product_name, current_box_words(),
                     message_box_buttons::ok, message_box_icon::error);
    return nullptr;
}

void show_and_paint(window_handle window) {
    show_window(window, show_command::show);
    // The size message and then the paint message are dispatched directly, so the layout exists
    // before the first paint; the window is raised last.
    send_window_size(window);
    update_window(window);
    raise_window(window);
}
