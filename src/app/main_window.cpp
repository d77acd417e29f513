#include "app/main_window.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "app/first_frame_stop.h"
#include "app/frame.h"
#include "app/full_screen.h"
#include "app/gl_start_up.h"
#include "app/loading_sequence.h"
#include "app/splash.h"
#include "app/window_messages.h"
#include "app/window_settings.h"
#include "display/display_layout.h"
#include "display/frame_output.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/version.h"
#include "gfx/dialog_words.h"
#include "gfx/gl_context_setup.h"
#include "net/program_load.h"
#include "platform/gamepad.h"
#include "platform/gl_context.h"
#include "platform/keycodes.h"
#include "platform/message_box.h"
#include "platform/timer.h"
#include "scene/base_orientation.h"
#include "scene/frame_recording.h"
#include "scene/landing_site.h"
#include "scene/sequence_steps.h"
#include "script/animations.h"
#include "script/mode_commands.h"
#include "script/sequences.h"
#include "script/switches.h"
#include "ui/cursor_hiding.h"
#include "ui/landing_sites.h"
#include "ui/menu_bar.h"
#include "ui/menu_bar_window.h"
#include "ui/menu_commands.h"
#include "ui/timer_tick.h"

// Written by the main thread's window handlers, read by the timer thread; atomics.
std::atomic<bool> window_active{false};
bool window_maximized = false;
bool full_screen_changing = false;
// Written by the main thread when it starts and joins the input timer, read on the exit paths; atomics.
std::atomic<bool> frame_timer_active{false};
std::atomic<bool> timer_thread_done{false};

namespace {

periodic_timer frame_timer;
// The timer thread's: when the last tick began, and whether the timer started or rested since.
uint32_t last_tick_start_ms = 0;
bool ticks_paused = true;

// With nothing to step, poll or count, the timer sleeps until input or a command wakes it. The tick
// after a start or a rest counts as one on time: nothing was moving.
void tick_then_rest_when_idle() {
    const uint32_t now = tick_count_ms();
    timer_tick(ticks_paused ? tick_period_ms() : uint32_t(now - last_tick_start_ms));
    last_tick_start_ms = now;
    const int rest_ms = input_timer_rest_ms(input_tick_activity_now(tick_count_ms()));
    ticks_paused = rest_ms >= 0;
    if (rest_ms >= 0) frame_timer.rest(unsigned(rest_ms));
}

void start_frame_timer() {
    // Without a joystick subsystem the mapped keys still drive the tick.
    gamepad_init();
    ticks_paused = true;
    frame_timer.start(unsigned(global_settings.joystick.timer_interval), tick_then_rest_when_idle);
    frame_timer_active = true;
}

// Alt+Enter: back to the window, or full screen on this monitor, or with Shift on all of them.
void toggle_full_screen() {
    const int value = get_mode(FULL_SCREEN) != 0 ? 0 : key_is_down(vk_shift) ? 2 : 1;
    exec_mode_option(FULL_SCREEN, value);
}

// One frame of the recording in progress; after its last one the running sequence goes on.
void record_sequence_frame() {
    if (!window_exists(main_window)) return;
    if (main_gl_context) make_gl_current(main_window, main_gl_context);
    if (output_sequence_frame()) {
        std::lock_guard guard(sequence_lock());
        if (sequence_running() && sequence_advance()) start_sequence_item();
    }
    if (main_gl_context) release_gl_current();
}

int run_stand_alone_loop() {
    for (;;) {
        const int64_t pass_start = clock_100ns();
        hide_cursor_on_request();
        step_animations();
        const pump_result pumped = pump_one_message();
        if (pumped == pump_result::quit) return 0;
        if (pumped == pump_result::dispatched) continue;
        if (recording_active())
            record_sequence_frame();
        else
            wait_for_next_pass(pass_start);
    }
}

}  // namespace

void on_window_create(window_handle window) {
    main_window = window;
    if (!choose_default_pixel_format(main_gl_context, window)) {
        std::fprintf(stderr, "%s: %s\n", product_name, platform_error().c_str());
        show_gl_init_error(window, "OpenGL", "%s",
                           start_up_text("GL_INIT_FAILED", "Failed to initialize OpenGL").c_str());
    }
    // No GL call without a context: the user has been told.
    if (main_gl_context) {
        init_gl_resources();
        release_gl_current();
        // The GL set-up sets the shader switch after the opening went out with the switches as
        // they were before it: the display machines take them again.
        broadcast_switch_bits();
    }
    if (current_machine_role() != machine_role::display_machine) start_frame_timer();
}

void stop_frame_timer() {
    if (!frame_timer_active) return;
    timer_thread_done = false;
    frame_timer.stop();
    gamepad_release();
    timer_thread_done = true;
}

void show_gl_init_error(window_handle owner, const char* caption, const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    show_message_box(owner, text, caption, current_box_words());
}

void on_window_size(window_handle window, int width, int height) {
    if (menu_bar_shown && height > 0) height = std::max(height - menu_bar_height(), 1);
    const bool current = main_gl_context && make_gl_current(window, main_gl_context);
    set_client_size(width, height);
    if (current) release_gl_current();
}

void set_client_size(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const bool network_mode = global_settings.network.network_mode;
    if (!network_mode) window_size = {width, height};
    for (int draw_window = 0; draw_window < DRAW_WINDOW_COUNT; ++draw_window)
        resize_draw_window(draw_window, width, height);
    if (main_gl_context)
        glViewport(0, 0, network_mode ? window_size.width : width,
                   network_mode ? window_size.height : height);
}

void on_window_maximized(window_handle window) {
    if (get_mode(FULL_SCREEN) != 0 || full_screen_changing) return;
    window_maximized = true;
    full_screen.saved_placement = get_window_placement(window);
}

void on_window_restored() {
    if (!full_screen_changing) window_maximized = false;
}

intptr_t main_wndproc(window_handle window, const message& m) {
    switch (m.kind) {
    case message_kind::size:
        if (m.wparam == size_maximized)
            on_window_maximized(window);
        else if (m.wparam == size_restored)
            on_window_restored();
        on_window_size(window, m.x, m.y);
        return 0;
    case message_kind::paint:
        render_frame_on_paint();
        return 0;
    case message_kind::mouse_leave:
        restore_cursor(-1);
        return 0;
    case message_kind::sys_key_down:
        if (m.wparam != uintptr_t(vk_return)) return common_window_procedure(window, m);
        toggle_full_screen();
        return 0;
    case message_kind::command:
        if (!on_menu_command(window, int(m.wparam))) return default_window_procedure(window, m);
        invalidate_window(window);
        return 0;
    case message_kind::sizing:
        window_sizing = true;
        return 0;
    case message_kind::exit_size_move:
        if (window_sizing) {
            window_sizing = false;
            invalidate_window(window);
        }
        return 0;
    default:
        return common_window_procedure(window, m);
    }
}

int run_main_window() {
    open_splash_window();
    load_data_and_set_time();
    start_program();
    read_and_post_base_orientation();
    set_current_location();
    window_handle window = create_main_window(window_kind::framed, get_window_settings(), main_wndproc);
    if (!window) return 1;
    build_menu_bar();
    attach_menu_bar(window);
    show_and_paint(window);
    stop_after_first_frame_if_asked();
    close_splash();
    show_window(window, show_command::show);
    if (global_settings.system.full_screen_init) exec_mode_option(FULL_SCREEN, 1);
    return run_stand_alone_loop();
}
