#include "net/network_startup.h"

#include "core/current_time.h"
#include "formats/command_ids.h"
#include "formats/key_groups.h"
#include "formats/settings.h"
#include "net/display_connections.h"
#include "net/display_watch.h"
#include "net/guide_snapshots.h"
#include "net/location_snapshots.h"
#include "net/menu_snapshots.h"
#include "net/network_flags.h"
#include "net/network_session.h"
#include "net/program_load.h"
#include "net/send_pending.h"
#include "net/table_snapshots.h"
#include "scene/base_orientation.h"
#include "scene/landing_site.h"
#include "script/command.h"
#include "ui/landing_sites.h"

namespace {

// Everything a display machine needs before the first frame, then the ready message.
void start_controller() {
    start_program();
    broadcast_system_key_groups();
    read_and_post_base_orientation();
    archive_language_list();
    send_full_state();
    send_pending_archives();
    signal_network_ready();
    start_display_watch();
}

// A stop during start-up closes the window as soon as it exists.
void stop_start_up() {
    request_main_window_close();
}

}  // namespace

void queue_full_state_snapshots() {
    archive_selection();
    archive_places();
    archive_menus();
    archive_menu_stack();
    archive_media_file_list();
    archive_string_table();
    archive_user_key_groups();
    archive_color_table();
    archive_asterisms();
    archive_asterism_collections();
}

void send_full_state() {
    queue_full_state_snapshots();
    kvl_command_no_param(COMMAND_REFRESH).exec();
}

void archive_programs_and_locations() {
    archive_program_list();
    archive_location_list();
}

void network_startup() {
    const bool controller = current_machine_role() == machine_role::controller;
    install_network_stop_signals();
    // Before the listener starts: a ready message that comes at once must not be cleared afterwards.
    clear_network_ready();
    const bool started = network_init(controller) || !controller;
    if (started && controller) start_controller();
    if (!controller) wait_until_network_ready();
    restore_network_stop_signals();
    if (network_stop_requested() || !started) {
        stop_start_up();
        return;
    }
    set_current_location();
    if (controller) kvl_command<double>(COMMAND_SET_TIME, current_jd()).exec();
    kvl_command_no_param(COMMAND_STAR_LABELS).exec();
}

void network_reset() {
    if (current_machine_role() != machine_role::controller) return;
    if (!connect_to_display_machines()) return;
    archive_programs_and_locations();
    broadcast_system_key_groups();
    archive_language_list();
    send_full_state();
    send_pending_archives();
    signal_network_ready();
}
