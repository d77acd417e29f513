#pragma once
// The process's one visible window and the main thread's loop: stand-alone, an ordinary framed
// window painted on request; in network mode a borderless topmost window over the display area
// whose loop renders whenever a frame was requested. Also the flags that the loops share with the
// timer and listener threads.
#include <atomic>
#include <cstdint>

#include "gfx/gl_context_setup.h"  // main_window
#include "platform/messages.h"
#include "platform/window.h"
#include "script/redraw.h"    // frame_requested, low_res_drawing
#include "ui/key_bindings.h"  // shift_held

extern std::atomic<bool> window_active;  // the timer polls the gamepad only then
// Main thread only: the window procedure and the full-screen switch (run there) use them.
extern bool window_maximized;                 // the saved placement was taken at maximising
extern bool full_screen_changing;             // suppresses the maximise bookkeeping during a switch
extern std::atomic<bool> frame_timer_active;  // the periodic input timer runs or ran
extern std::atomic<bool> timer_thread_done;   // the input timer's thread has been joined

// Both create the window after the data are loaded, run their loop and return 0 once it quits;
// 1 when the window cannot be made, so that the process ends as a failure.
int run_main_window();
int run_network_window();
intptr_t main_wndproc(window_handle window, const message& m);
intptr_t network_wndproc(window_handle window, const message& m);

// The GL context, the GL resources and the input timer.
void on_window_create(window_handle window);
// Stops the input timer and joins its thread.
void stop_frame_timer();
[[gnu::format(printf, 3, 4)]] void show_gl_init_error(window_handle owner, const char* caption,
                                                      const char* format, ...);

// A new size of the window's drawing area (0 x 0 when minimised), applied with the context current.
void on_window_size(window_handle window, int width, int height);
// Nothing for a zero size; else the draw windows and the viewport follow.
void set_client_size(int width, int height);
void on_window_maximized(window_handle window);
void on_window_restored();
