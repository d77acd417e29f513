#pragma once
// The flags the network threads share with the main loop. All are atomics: each is written by one
// thread and polled by others.

// A display machine has received the ready message; the controller has sent it.
bool network_ready();
void set_network_ready();
void clear_network_ready();

// A display machine is assembling or applying a received archive: its loop draws no frame meanwhile.
bool receiving_archive();
void set_receiving_archive(bool receiving);

// The session's end (an exit message, the window closed): every network wait ends at once. SIGTERM
// and SIGINT need none of this: they end the process at once, at any stage.
bool network_stop_requested();
void request_network_stop();
// Cleared again, for a new run in the same process (tests).
void clear_network_stop();

// Sleeps 10 ms at a time until the ready message has come or a stop was requested, running the
// main thread's tasks meanwhile (a received archive is applied on the main thread). True when ready.
bool wait_until_network_ready();
