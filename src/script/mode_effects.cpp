#include "script/mode_effects.h"

#include <string>

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/languages.h"
#include "platform/task_queue.h"
#include "script/command.h"
#include "script/mode_commands.h"
#include "script/object_names.h"
#include "script/redraw.h"
#include "script/state_services.h"

namespace {

// The window belongs to the main thread. Elsewhere the switch is posted and not waited for: the
// issuing thread may hold a lock that the main thread's frame is waiting for.
void full_screen_effect() {
    if (is_main_thread())
        state_effect_calls.set_full_screen();
    else
        post_main_thread_task(state_effect_calls.set_full_screen);
}

// The fixed view point is looked at from where it is.
void target_effect(int value) {
    const int fixed_view_point = object_index_of("FIXED_VIEW_POINT");
    if (fixed_view_point >= 0 && value == fixed_view_point) set_view_target_value(value);
}

// The controller's display machines take the new state whole, then refresh.
void send_program_state() {
    state_effect_calls.queue_program_snapshots();
    kvl_command_no_param(COMMAND_REFRESH).exec();
}

void language_effect(int index) {
    const machine_role role = current_machine_role();
    if (role == machine_role::display_machine) return;
    apply_language(directories[DIR_LOCALE], index);
    state_effect_calls.reload_program_for_language();
    if (role == machine_role::controller)
        send_program_state();
    else
        state_effect_calls.rebuild_menu_bar();
}

}  // namespace

void run_mode_side_effect(int mode, int value) {
    switch (mode) {
    case ZOOM:
        state_effect_calls.apply_zoom_mode();
        break;
    case TOPO_ZOOM:
        state_effect_calls.set_topography_relief(topography_factor());
        break;
    case MILKYWAY:
        state_effect_calls.mark_milkyway_textures_stale();
        break;
    case FULL_SCREEN:
        full_screen_effect();
        break;
    case FONT_SIZE:
        store_font_size_factor_by_index(value);
        break;
    case TARGET:
        target_effect(value);
        break;
    case VIEW_TARGET:
        update_view_target_mode();
        break;
    case LANGUAGE:
        language_effect(value);
        break;
    default:
        break;
    }
}

void program_change_effect() {
    const machine_role role = current_machine_role();
    if (role == machine_role::display_machine) return;
    const std::string open_menu = state_effect_calls.current_menu_key();
    state_effect_calls.change_program();
    state_effect_calls.open_menu_by_key(open_menu);
    if (role == machine_role::controller)
        send_program_state();
    else
        state_effect_calls.rebuild_menu_bar();  // its lists would otherwise name the old program's items
    request_redraw();
}
