#pragma once
// What the stand-alone and the network window procedures do alike.
#include <cstdint>
#include <string>

#include "platform/messages.h"

// The messages both procedures treat the same way; what neither handles goes to the default.
intptr_t common_window_procedure(window_handle window, const message& m);
enum class pump_result { quit, dispatched, none };
// Takes one message without waiting and dispatches it unless it is the quit message.
pump_result pump_one_message();
// A pass of a loop that found no message.
struct loop_pass {
    int64_t elapsed_100ns = 0;
    bool animations_running = false;
};
// The longest a loop pass waits for a message before it steps again: while animations run, 1 ms when
// the pass took less than that, else none; otherwise until something wakes the thread, with
// idle_wait_limit_ms as a bound in case a wake was missed.
inline constexpr int idle_wait_limit_ms = 1000;
int loop_wait_ms(const loop_pass& pass);
// Waits as loop_wait_ms says for the pass that began at `pass_start` (100 ns ticks).
void wait_for_next_pass(int64_t pass_start);
// The main or network window at the rectangle; when it cannot be made, the splash is closed, the user
// told and null returned.
window_handle create_main_window(window_kind kind, const window_rect& rect, window_procedure procedure);
// The message when the window cannot be created, in the language in use.
std::string window_creation_failed_text();
// Shown with the size message that showing brings, painted at once and raised.
void show_and_paint(window_handle window);
