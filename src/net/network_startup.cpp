#include "net/network_startup.h"

#include "core/current_time.h"
#include "formats/command_ids.h"
#include "formats/key_groups.h"
#include "formats/send_queue.h"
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
#include "net/state_dump.h"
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
    // A display machine that showed another controller's show keeps what this start does not set.
    append_to_send_queue(view_state_archive(false));
    send_full_state();
    send_pending_archives();
    signal_network_ready();
    start_display_watch();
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

network_start network_startup() {
    const bool controller = current_machine_role() == machine_role::controller;
    // Before the listener starts: a ready message that comes at once must not be cleared afterwards.
    clear_network_ready();
    const bool started = network_init(controller);
    if (started && controller) start_controller();
    if (started && !controller) wait_until_network_ready();
    // A display machine that cannot listen has said so: no controller would ever come.
    if (!started && !controller) return network_start::failed;
    if (network_stop_requested() || !started) return network_start::stopped;
    set_current_location();
    if (controller) kvl_command<double>(COMMAND_SET_TIME, current_jd()).exec();
    kvl_command_no_param(COMMAND_STAR_LABELS).exec();
    return network_start::ready;
}

void network_reset() {
    if (current_machine_role() != machine_role::controller) return;
    if (!connect_to_display_machines()) return;
    archive_programs_and_locations();
    broadcast_system_key_groups();
    archive_language_list();
    // The locations record puts the display machines on the default site; this puts the view back.
    append_to_send_queue(view_state_archive(false));
    send_full_state();
    send_pending_archives();
    signal_network_ready();
}
