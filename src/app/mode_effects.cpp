/*
 * Applies what follows from a stored mode value. The option is first stored through the command
 * engine, and nothing more runs when that fails; run_owner_effect then hands the mode to its
 * owning subsystem. Language and program changes do nothing on display machines. They end with the
 * full state sent on the controller, or with the menu bar rebuilt elsewhere.
 */
#include "app/mode_effects.h"

#include <string>

#include "app/full_screen.h"
#include "deepsky/milkyway_sky.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/languages.h"
#include "net/network_startup.h"
#include "net/program_load.h"
#include "platform/task_queue.h"
#include "script/language_switch.h"
#include "script/mode_commands.h"
#include "script/redraw.h"
#include "solar/view_target_tracking.h"
#include "solar/zoom_mode.h"
#include "surface/topography.h"
#include "ui/menu_bar_window.h"
#include "ui/menu_runtime.h"

namespace {

void language_effect(int index) {
    const machine_role role = current_machine_role();
    if (role == machine_role::display_machine) return;
    apply_language(directories[DIR_LOCALE], index);
    reload_program_for_language();
    if (role == machine_role::controller)
        send_full_state();  // the display machines take the new state whole
    else
        rebuild_menu_bar();
}

void run_owner_effect(int mode, int value) {
    switch (mode) {
    case ZOOM:
        apply_zoom_mode();
        break;
    case TOPO_ZOOM:
        set_topography_relief(topography_factor());
        break;
    case MILKYWAY:
        mark_milkyway_textures_stale();
        break;
    case FULL_SCREEN:
        // The window belongs to the main thread.
        run_or_post_on_main_thread(set_full_screen);
        break;
    case LANGUAGE:
        language_effect(value);
        break;
    case PROGRAM:
        program_change_effect();
        break;
    default:
        break;
    }
}

struct following {
    bool on = false;
    int body = -1;
};

following followed_body() {
    // Following is on only when VIEW_TARGET_MODE is 1; the body is VIEW_TARGET's value either way.
    return {get_mode(VIEW_TARGET_MODE) == 1, get_mode(VIEW_TARGET)};
}

void face_newly_followed(const following& before) {
    const following now = followed_body();
    // Turns only when following starts or switches body: off to on with body 3 turns, body 3 to
    // body 5 turns, body 3 to body 3 does not.
    if (now.on && !(before.on && before.body == now.body)) track_view_target_now();
}

}  // namespace

void mode_command_with_effects(const mode_option& option) {
    // Read before the store, because the comparison needs the old pair.
    const following before = followed_body();
    if (!store_mode_option(option)) return;
    run_owner_effect(option.mode, option.value);
    if (option.mode == VIEW_TARGET || option.mode == VIEW_TARGET_MODE) face_newly_followed(before);
}

void program_change_effect() {
    const machine_role role = current_machine_role();
    if (role == machine_role::display_machine) return;
    // Kept across change_program and reopened by its key afterwards.
    const std::string open_menu = current_menu_key();
    change_program();
    open_menu_by_key(open_menu);
    if (role == machine_role::controller)
        send_full_state();  // the display machines take the new state whole
    else
        rebuild_menu_bar();  // its lists would otherwise name the old program's items
    request_redraw();
}
