/*
 * Runs the network-mode window. run_network_window loads the data behind the splash and waits for
 * network start-up. It then opens a borderless topmost window over draw window 0 and enters
 * run_network_loop. The loop renders only when a frame was requested and no archive is arriving,
 * and otherwise sleeps until the next pass. On the controller it also steps animations and flushes
 * the send queue on every pass. network_wndproc turns paint messages into frame requests, except
 * in the video submode, where the video repaints itself.
 */
#include <mutex>

#include "app/frame.h"
#include "app/loading_sequence.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "app/window_messages.h"
#include "display/scene_rendering.h"
#include "display/video_player.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "net/display_connections.h"
#include "net/display_rejoin.h"
#include "net/network_flags.h"
#include "net/network_startup.h"
#include "platform/timer.h"
#include "scene/scene_state.h"
#include "script/animations.h"
#include "script/redraw.h"
#include "ui/cursor_hiding.h"
#include "ui/menu_commands.h"

namespace {

// A display machine shows no cursor over its window; this is the program's own hiding of it.
bool cursor_hidden_over_window = false;

void hide_cursor_over_window(int x, int y) {
    // Inside is measured against window_size, the draw-window-0 size set at start. The (-1, -1)
    // sent on mouse_leave always counts as outside.
    const bool inside = x >= 0 && x < window_size.width && y >= 0 && y < window_size.height;
    // show_cursor is called only when the pointer crosses the window's edge.
    if (inside == cursor_hidden_over_window) return;
    show_cursor(!inside);
    cursor_hidden_over_window = inside;
}

void flush_queued_records() {
    // The send-queue lock is held across both the flush and the welcome of returning display
    // machines.
    std::lock_guard guard(send_queue_lock());
    if (!send_queue_empty()) flush_send_queue();
    welcome_returning_display_machines();
}

int run_network_loop() {
    const bool controller = current_machine_role() == machine_role::controller;
    for (;;) {
        const int64_t pass_start = clock_100ns();
        if (controller) {
            hide_cursor_on_request();
            step_animations();
        }
        const pump_result pumped = pump_one_message();
        if (pumped == pump_result::quit) {
            // A frame asked for and never drawn still places the camera: the state left at exit is
            // the one this machine was sent, not the one it last drew.
            if (frame_requested) update_scene_state();
            return 0;
        }
        // After a dispatched message the next pass starts at once, without rendering or waiting.
        if (pumped == pump_result::none) {
            // While an archive is being received the request stays set, so the frame is drawn on a
            // later pass once the archive is done.
            if (frame_requested && !receiving_archive()) {
                // Cleared before rendering, so a request set while render_frame runs is kept for
                // the next pass.
                frame_requested = false;
                render_frame();
            } else {
                wait_for_next_pass(pass_start);
            }
        }
        if (controller) flush_queued_records();
    }
}

}  // namespace

intptr_t network_wndproc(window_handle window, const message& m) {
    const bool display_machine = current_machine_role() == machine_role::display_machine;
    switch (m.kind) {
    case message_kind::size:
        on_window_size(window, m.x, m.y);
        return 0;
    case message_kind::paint:
        if (get_mode(MODE_SUBMODE) == SUBMODE_VIDEO) {
            if (video_exists()) video_repaint(window);
            return 0;
        }
        frame_requested = true;
        request_redraw();
        return 0;
    case message_kind::mouse_move:
        if (display_machine) hide_cursor_over_window(m.x, m.y);
        break;
    case message_kind::mouse_leave:
        if (display_machine) hide_cursor_over_window(-1, -1);
        return default_window_procedure(window, m);
    case message_kind::display_change:
        if (video_exists()) video_display_changed();
        return default_window_procedure(window, m);
    case message_kind::command:
        if (!on_menu_command(window, int(m.wparam))) return default_window_procedure(window, m);
        request_redraw();
        return 0;
    default:
        break;
    }
    return common_window_procedure(window, m);
}

int run_network_window() {
    open_splash_window();
    load_data_and_set_time();
    show_loading_message("WATING_FOR_NETWORK_CONNECTION");
    const network_start start = network_startup();
    if (start != network_start::ready) {
        close_splash();
        // A failed start-up ends the process as a failure (1); any other outcome that is not ready
        // returns 0 without opening a window.
        return start == network_start::failed ? 1 : 0;
    }
    const window_rect rect = draw_window_rect(0);
    // In network mode set_client_size never overwrites window_size and sizes the viewport from it,
    // so this size holds for the whole run.
    window_size = {rect.width(), rect.height()};
    window_handle window = create_main_window(window_kind::popup_topmost, rect, network_wndproc);
    if (!window) return 1;
    show_and_paint(window);
    warp_cursor(0, 0);
    close_splash();
    enable_screen_saver(false);
    return run_network_loop();
}
