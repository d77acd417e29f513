#pragma once
// The network's start and end on either role, the ready and exit messages, and the close of this
// machine's window that an exit brings.

// Controller: connects every machine of the server list and sends the indices (false when a stop
// came first). Display machine: listens on [Network] Port and serves controllers on a thread of its
// own (false when the port cannot be listened on; one line on stderr says so). Either way
// network_shutdown runs at exit.
bool network_init(bool controller);
// Closes every socket and ends the listener thread, then writes the state archive when the
// environment asks for it (state_dump.h); safe to call more than once.
void network_shutdown();

// Sets network_ready; the controller also sends the ready message to every machine.
void signal_network_ready();

void exit_all_machines();
// Any thread: the main window is asked to close (the loop quits when there is none yet); returns at once.
void request_main_window_close();
