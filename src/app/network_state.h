#pragma once
// What the shell keeps of the network synchronisation: whether the machines are ready. A display
// machine's index is kept with the role (formats/display_index.h).
#include <atomic>

// Set when the controller has signalled that every machine is ready (on the controller: once it
// has); any thread.
bool network_ready();
void set_network_ready();
void clear_network_ready();
// Sleeps 10 ms at a time until the flag is set.
void wait_until_network_ready();

// 1 connects the machines again, 2 tells every machine to quit; anything else does nothing.
void network_action(int action);
