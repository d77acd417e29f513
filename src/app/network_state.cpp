#include "app/network_state.h"

#include "app/shell_services.h"

void network_action(int action) {
    if (action == 1)
        shell_calls.network_reset();
    else if (action == 2)
        shell_calls.exit_all_machines();
}
