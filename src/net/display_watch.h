#pragma once
// The controller's watch over its display machines, on a thread of its own so that the main loop
// never waits for a machine that is away: it reads what the open connections send (a close, or the
// message that another controller took the machine over), and connects every lost machine again
// every RECONNECT_SECONDS, handing each connection that holds to the main thread for its opening
// (display_connections.h).

// Started once the start-up's opening is out; does nothing when already running.
void start_display_watch();
// Ends the thread and waits for it; safe to call when it does not run.
void stop_display_watch();
