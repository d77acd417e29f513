/*
 * Forwards a numeric action code to the network session's reset or to the exit of all machines.
 */
#include "app/network_state.h"

#include "net/network_session.h"
#include "net/network_startup.h"

void network_action(int action) {
    if (action == 1)
        network_reset();
    else if (action == 2)
        exit_all_machines();
}
