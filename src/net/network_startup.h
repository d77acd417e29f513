#pragma once
// The network's start-up on both roles and the full state the controller sends its display machines.

// The snapshots of a program or language change, in the order the display machines apply them:
// selection, places, menus, menu stack, media list, UI strings, user key groups, colours, asterisms,
// asterism collections.
void queue_full_state_snapshots();
// Those snapshots, then COMMAND_REFRESH, whose record follows them.
void send_full_state();

// How the network start ended: the show can begin, a stop (the session ended meanwhile)
// came first, or a display machine cannot listen on its port.
enum class network_start { ready, stopped, failed };
// Network synchronisation, once the shell has loaded the data and shows the waiting message; the
// caller of the send-queue functions holds send_queue_lock().
network_start network_startup();
// The connections made again; every machine told to quit.
void network_reset();
// Controller: the programs and landing sites queued for the display machines.
void archive_programs_and_locations();
