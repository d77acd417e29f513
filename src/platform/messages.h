#pragma once
// Our own message queue in place of the Win32 one. The main thread's loop takes one message at a
// time with peek_message (which also runs the posted main-thread tasks and turns SDL events into
// messages) and hands it to dispatch_message; any thread may post messages, invalidate a window or
// ask for quit.
#include <cstdint>

#include "platform/window.h"

enum class message_kind {
    create,
    destroy,
    close,
    quit,  // wparam: exit code
    paint,
    size,            // wparam: size_restored, size_minimized or size_maximized; x, y: width and height
    sizing,          // the window manager is resizing the window
    exit_size_move,  // no resize for a while after sizing
    activate,        // wparam: wa_active or wa_inactive
    set_focus,
    kill_focus,
    key_down,  // wparam: virtual key (platform/keycodes.h); lparam: key_repeat_bit when held down
    key_up,
    sys_key_down,  // a key with Alt held (and F10), as Windows sends them
    sys_key_up,
    char_input,  // wparam: Unicode code point
    mouse_move,  // wparam: mk_ flags; x, y: drawing-area coordinates, negative left of or above it
    left_button_down,
    left_button_up,
    left_button_double_click,
    right_button_down,
    right_button_up,
    right_button_double_click,
    middle_button_down,
    middle_button_up,
    middle_button_double_click,
    mouse_wheel,  // wparam: wheel_wparam(); x, y: cursor position
    mouse_leave,  // the cursor left the drawing area (where Windows sends a non-client move)
    command,      // wparam: command id
    display_change,
    user,  // posted by other threads (the video thread's graph events)
};

struct message {
    window_handle window = nullptr;
    message_kind kind = message_kind::user;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
    int x = 0, y = 0;
    // Input messages: when the input happened (see message_time_ms).
    uint32_t time_ms = 0;
};

constexpr uintptr_t size_restored = 0;
constexpr uintptr_t size_minimized = 1;
constexpr uintptr_t size_maximized = 2;
constexpr uintptr_t wa_inactive = 0;
constexpr uintptr_t wa_active = 1;
constexpr intptr_t key_repeat_bit = intptr_t(1) << 30;

// Takes the next message, PeekMessage style with removal: posted messages, then input, then quit,
// then one paint per invalidated window. False when there is none; never blocks. Main thread only.
bool peek_message(message& m);
// The time of the input message peek_message took last, as GetMessageTime: milliseconds on the one
// clock of the input for the whole run, on which only differences mean anything. Main thread only.
uint32_t message_time_ms();
// Sleeps until a message may be there: input from the display, a message, task, paint or quit posted
// by any thread, or a window's resizing settling; at most timeout_ms (negative: no limit). Main
// thread only; call it after peek_message found nothing.
void wait_message(int timeout_ms);
// Any thread: whether a mouse button is held over one of the windows.
bool mouse_button_held();
// Calls the procedure of the message's window; 0 when the window no longer exists.
intptr_t dispatch_message(const message& m);
// Close destroys the window; everything else is ignored.
intptr_t default_window_procedure(window_handle window, const message& m);

// Any thread.
void post_message(const message& m);
// Dispatches on the main thread and returns the procedure's result; from another thread it waits.
intptr_t send_message(const message& m);
void post_quit_message(int exit_code);
// Any number of calls from any threads before the next paint give one paint message.
void invalidate_window(window_handle window);
