#pragma once
// The shell's network actions (the network's flags live with it, net/network_flags.h).

// 1 connects the machines again, 2 tells every machine to quit; anything else does nothing.
void network_action(int action);
