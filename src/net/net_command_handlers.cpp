#include "net/net_command_handlers.h"

#include "formats/command_ids.h"
#include "net/network_session.h"
#include "script/command_handlers.h"

void register_net_command_handlers() {
    set_no_param_handler(COMMAND_EXIT_ALL, exit_all_machines);
}
