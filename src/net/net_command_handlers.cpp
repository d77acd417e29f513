#include "net/net_command_handlers.h"

#include <string>

#include "formats/command_ids.h"
#include "formats/settings.h"
#include "guides/asterism_commands.h"
#include "guides/places.h"
#include "net/guide_snapshots.h"
#include "net/network_session.h"
#include "script/command_handlers.h"

namespace {

// A controller queues what a file load changed for the display machines, also when the file did not
// open; a name refused for leaving its directory changes nothing and queues nothing.
void load_place_file_command(const std::string& name) {
    if (load_place_file(name) && current_machine_role() == machine_role::controller) archive_places();
}

void load_asterism_file_command(const std::string& name) {
    if (cmd_load_asterism_file(name) && current_machine_role() == machine_role::controller)
        archive_asterisms();
}

}  // namespace

void register_net_command_handlers() {
    set_no_param_handler(COMMAND_EXIT_ALL, exit_all_machines);
    set_command_handler<std::string>(COMMAND_LOAD_PLACE_FILE, load_place_file_command);
    set_command_handler<std::string>(COMMAND_LOAD_ASTERISM_FILE, load_asterism_file_command);
}
