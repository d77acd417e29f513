#include "platform/messages.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "platform/display_connection.h"
#include "platform/input_time.h"
#include "platform/keycodes.h"
#include "platform/main_thread_wake.h"
#include "platform/menu_bar_internal.h"
#include "platform/mouse_input.h"
#include "platform/task_queue.h"
#include "platform/timer.h"
#include "platform/window_internal.h"
#include "platform/window_ui.h"

namespace {

struct posted_queue {
    std::mutex lock;
    std::deque<message> messages;
};

posted_queue& posted() {
    static posted_queue* q = new posted_queue;
    return *q;
}

// Main thread only.
std::deque<message> input;
int paints_running = 0;
uint32_t taken_input_time = 0;
// The time of the SDL event being translated, stamped on the messages made of it.
uint32_t translated_time = 0;
mouse_input_state mouse;
// The buttons of `mouse`, for the input timer's thread; atomic.
std::atomic<int> buttons_held{0};

// Set by post_quit_message on any thread, taken by the main thread's message pump; atomics.
std::atomic<bool> quit_requested{false};
std::atomic<int> quit_code{0};

// How long the window manager's resizing counts as going on after its last size event.
constexpr uint32_t sizing_settle_ms = 250;

void push_input(window_handle window, message_kind kind, uintptr_t wparam = 0, int x = 0, int y = 0,
                intptr_t lparam = 0) {
    message m;
    m.window = window;
    m.kind = kind;
    m.wparam = wparam;
    m.lparam = lparam;
    m.x = x;
    m.y = y;
    m.time_ms = translated_time;
    input.push_back(m);
}

void push_size(window_handle window, uintptr_t size_type) {
    int width = 0, height = 0;
    if (size_type != size_minimized) SDL_GetWindowSize(window->sdl, &width, &height);
    push_input(window, message_kind::size, size_type, width, height);
}

void on_window_event(const SDL_WindowEvent& e) {
    window_handle window = find_window(e.windowID);
    if (!window) return;
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        invalidate_window(window);
        break;
    case SDL_WINDOWEVENT_MOVED:
        remember_normal_rect(window);
        break;
    case SDL_WINDOWEVENT_RESIZED:
        window->sizing = true;
        window->sizing_until_ms = tick_count_ms() + sizing_settle_ms;
        push_input(window, message_kind::sizing);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        remember_normal_rect(window);
        push_size(window, is_window_maximized(window) ? size_maximized : size_restored);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        push_size(window, size_minimized);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        push_size(window, size_maximized);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        push_size(window, size_restored);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        push_input(window, message_kind::mouse_leave);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        push_input(window, message_kind::activate, wa_active);
        push_input(window, message_kind::set_focus);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        release_all_keys();
        mouse.buttons_down = 0;
        buttons_held = 0;
        push_input(window, message_kind::activate, wa_inactive);
        push_input(window, message_kind::kill_focus);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        push_input(window, message_kind::close);
        break;
    default:
        break;
    }
}

void on_key(const SDL_KeyboardEvent& e) {
    window_handle window = find_window(e.windowID);
    const int key = virtual_key_from_scancode(e.keysym.scancode, e.keysym.sym);
    if (!key) return;
    const bool down = e.type == SDL_KEYDOWN;
    const int message_key = message_virtual_key(key);
    // Windows marks keys typed with Alt, unless Ctrl is held too, and F10 as system keys.
    const bool system_key = ((key_is_down(vk_menu) || message_key == vk_menu) && !key_is_down(vk_control)) ||
                            message_key == vk_f1 + 9;
    set_key_down(key, down);
    if (!window) return;
    const message_kind kind = down ? (system_key ? message_kind::sys_key_down : message_kind::key_down)
                                   : (system_key ? message_kind::sys_key_up : message_kind::key_up);
    push_input(window, kind, uintptr_t(message_key), 0, 0, e.repeat ? key_repeat_bit : 0);
}

void on_text(const SDL_TextInputEvent& e) {
    window_handle window = find_window(e.windowID);
    if (!window) return;
    Uint32* code_points = SDL_iconv_utf8_ucs4(e.text);
    if (!code_points) return;
    for (const Uint32* c = code_points; *c; ++c) push_input(window, message_kind::char_input, *c);
    SDL_free(code_points);
}

void on_mouse_button(const SDL_MouseButtonEvent& e) {
    window_handle window = find_window(e.windowID);
    mouse_button button;
    switch (e.button) {
    case SDL_BUTTON_LEFT:
        button = mouse_button::left;
        break;
    case SDL_BUTTON_RIGHT:
        button = mouse_button::right;
        break;
    case SDL_BUTTON_MIDDLE:
        button = mouse_button::middle;
        break;
    default:
        return;
    }
    message m = mouse_button_message(mouse, button, e.state == SDL_PRESSED, translated_time, e.x, e.y);
    buttons_held = mouse.buttons_down;
    m.window = window;
    m.time_ms = translated_time;
    if (window) input.push_back(m);
}

void on_mouse_wheel(const SDL_MouseWheelEvent& e) {
    window_handle window = find_window(e.windowID);
    const int steps = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (!window || steps == 0) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    push_input(window, message_kind::mouse_wheel, wheel_wparam(steps, mouse_key_flags(mouse)), x, y);
}

void to_every_window(message_kind kind) {
    for (window_handle window : live_windows()) push_input(window, kind);
}

// A key let go whose press the view did not hear: only when the view saw it go down does it hear it
// go up, or it would take every later key as shifted (the Shift of Ctrl+Shift+S over a dialog).
void on_key_up_elsewhere(const SDL_KeyboardEvent& e) {
    const int key = virtual_key_from_scancode(e.keysym.scancode, e.keysym.sym);
    if (key_is_down(key))
        on_key(e);
    else
        set_key_down(key, false);
}

void translate(const SDL_Event& e) {
    if (window_ui_takes_event(e)) {
        if (e.type == SDL_KEYUP) on_key_up_elsewhere(e.key);
        return;
    }
    switch (e.type) {
    case SDL_QUIT:
        to_every_window(message_kind::close);
        break;
    case SDL_DISPLAYEVENT:
        to_every_window(message_kind::display_change);
        break;
    case SDL_WINDOWEVENT:
        on_window_event(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        on_key(e.key);
        break;
    case SDL_TEXTINPUT:
        on_text(e.text);
        break;
    case SDL_MOUSEMOTION:
        if (window_handle window = find_window(e.motion.windowID))
            push_input(window, message_kind::mouse_move, uintptr_t(mouse_key_flags(mouse)), e.motion.x,
                       e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        on_mouse_button(e.button);
        break;
    case SDL_MOUSEWHEEL:
        on_mouse_wheel(e.wheel);
        break;
    default:
        break;
    }
}

// Events are translated only until one gives a message, as the key table is written when a key is
// translated: a key's handler then finds the keys held as they were when it went down, not as the
// events after it leave them (Ctrl+Shift+S sent at once has let go of Ctrl by its last event).
void pump_sdl_events() {
    if (!video_ready()) return;
    SDL_Event e;
    bool any = false;
    while (input.empty() && SDL_PollEvent(&e)) {
        note_event_time(e);
        translated_time = input_time_of(e);
        translate(e);
        any = true;
    }
    // A resting input timer reads the keys, buttons and cursor count-down again.
    if (any) wake_resting_timers();
}

}  // namespace

void drop_keys_typed_meanwhile() {
    if (!video_ready() || !is_main_thread()) return;
    SDL_PumpEvents();
    SDL_Event e;
    // SDL_KEYDOWN .. SDL_TEXTINPUT: key presses and releases, text and its editing.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) > 0)
        if (e.type == SDL_KEYUP) {
            // The dialogs' UI heard the press that asked for the box (Enter at a dialog, Esc at the
            // view): held on there, it would repeat and take every letter from their fields.
            window_ui_takes_event(e);
            on_key_up_elsewhere(e.key);
        }
}

namespace {

bool take_posted(message& m) {
    std::lock_guard guard(posted().lock);
    if (posted().messages.empty()) return false;
    m = posted().messages.front();
    posted().messages.pop_front();
    return true;
}

// Milliseconds until the first window's resizing counts as settled; -1 when none is resizing.
int ms_until_settled_sizing() {
    const uint32_t now = tick_count_ms();
    int soonest = -1;
    for (window_handle window : live_windows()) {
        if (!window->sizing) continue;
        const int left = std::max(0, int(int32_t(window->sizing_until_ms - now)));
        if (soonest < 0 || left < soonest) soonest = left;
    }
    return soonest;
}

bool take_settled_sizing(message& m) {
    const uint32_t now = tick_count_ms();
    for (window_handle window : live_windows())
        if (window->sizing && int32_t(now - window->sizing_until_ms) >= 0) {
            window->sizing = false;
            m = message{};
            m.window = window;
            m.kind = message_kind::exit_size_move;
            return true;
        }
    return false;
}

}  // namespace

bool peek_message(message& m) {
    run_main_thread_tasks();
    if (take_posted(m)) return true;
    if (input.empty()) pump_sdl_events();
    if (!input.empty()) {
        m = input.front();
        input.pop_front();
        taken_input_time = m.time_ms;
        return true;
    }
    if (take_settled_sizing(m)) return true;
    if (quit_requested.exchange(false)) {
        m = message{};
        m.kind = message_kind::quit;
        m.wparam = uintptr_t(quit_code.load());
        return true;
    }
    if (window_handle window = take_paint_pending()) {
        m = message{};
        m.window = window;
        m.kind = message_kind::paint;
        return true;
    }
    return false;
}

void wait_message(int timeout_ms) {
    const int settling = ms_until_settled_sizing();
    if (settling >= 0 && (timeout_ms < 0 || settling < timeout_ms)) timeout_ms = settling;
    const int connection = display_connection_fd();
    // A display connection that cannot be watched (a video driver other than X11): input is polled
    // every millisecond.
    if (connection < 0 && video_ready() && (timeout_ms < 0 || timeout_ms > 1)) timeout_ms = 1;
    wait_for_wake(connection, timeout_ms);
}

bool painting() {
    return paints_running > 0;
}

uint32_t message_time_ms() {
    return taken_input_time;
}

bool mouse_button_held() {
    return buttons_held.load() != 0;
}

intptr_t dispatch_message(const message& m) {
    window_procedure procedure = procedure_of(m.window);
    const bool paint = m.kind == message_kind::paint;
    paints_running += paint;
    const intptr_t result = procedure ? procedure(m.window, m) : 0;
    paints_running -= paint;
    // The handlers set what the input timer reads (stick rates, the input flag, the cursor count-down).
    if (m.kind != message_kind::paint) wake_resting_timers();
    return result;
}

intptr_t default_window_procedure(window_handle window, const message& m) {
    if (m.kind == message_kind::close) destroy_window(window);
    return 0;
}

void post_message(const message& m) {
    {
        std::lock_guard guard(posted().lock);
        posted().messages.push_back(m);
    }
    wake_main_thread();
}

intptr_t send_message(const message& m) {
    intptr_t result = 0;
    run_on_main_thread([&] { result = dispatch_message(m); });
    return result;
}

void post_quit_message(int exit_code) {
    quit_code = exit_code;
    quit_requested = true;
    wake_main_thread();
}

void invalidate_window(window_handle window) {
    note_scene_repaint();
    mark_paint_pending(window);
    wake_main_thread();
}

void drop_messages_for(window_handle window) {
    std::erase_if(input, [window](const message& m) { return m.window == window; });
    std::lock_guard guard(posted().lock);
    std::erase_if(posted().messages, [window](const message& m) { return m.window == window; });
}
