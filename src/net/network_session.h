#pragma once
// The network's start and end on either role, the ready and exit messages, and the calls it makes
// into the shell (bound at start-up in app/joints.cpp; a test replaces them with seam_guard).
#include <string>
#include <string_view>

struct network_shell_services {
    void (*load_data_and_set_time)() = nullptr;
    void (*show_loading_message)(std::string_view key) = nullptr;
    // "base.cfg" read (the identity without it) and posted as COMMAND_BASE_ORIENTATION.
    void (*read_and_post_base_orientation)() = nullptr;
    // Asks this machine's main window to close and returns at once; any thread.
    void (*request_close)() = nullptr;
};
extern network_shell_services network_shell_calls;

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
