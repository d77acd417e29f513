#pragma once
// The main thread's loop sleeps until something needs it: input on the display connection, or a
// wake from a thread that posted work, asked for a paint or changed what the loop polls.

// Any thread; wakes the main thread from wait_for_wake at once, or makes its next wait return at once.
void wake_main_thread();
// Main thread: returns when woken, when `fd` (not negative) is readable, or after timeout_ms
// (negative: no limit). Wakes that came before the call end it at once.
void wait_for_wake(int fd, int timeout_ms);
