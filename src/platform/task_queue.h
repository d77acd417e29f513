#pragma once
// Work that must run on the main thread (GL, windows, fonts), posted from any thread. peek_message
// runs the queue on every call, so every loop that pumps messages drains it.
#include <functional>

// The thread that ran the program's static initialisation.
bool is_main_thread();

// Queues the task and returns at once.
void post_main_thread_task(std::function<void()> task);
// At once on the main thread, else posted and not waited for: for callers that may hold a lock the
// main thread's frame waits for.
void run_or_post_on_main_thread(std::function<void()> task);
// Runs the task on the main thread and returns when it has run: at once when called on the main
// thread, else after the main thread's next drain. An exception of the task reaches the caller.
void run_on_main_thread(std::function<void()> task);
// Runs every task queued so far, in order; returns how many ran. Main thread only.
int run_main_thread_tasks();
// Main thread: whether one of those tasks is running now (its poster may be waiting for it, holding
// a lock that a frame needs).
bool running_main_thread_task();
