/*
 * Stores mode values through set_mode_if_valid and, on the command path, runs the engine's side
 * effect. PROGRAM and VIEW_TARGET get extra rules before the value is stored. The defaults are
 * sent as COMMAND_SET_MODE commands, so each one goes through whichever handler is registered for
 * that command.
 */
#include "script/mode_commands.h"
#include "script/mode_check.h"

#include <string>

#include "formats/command_ids.h"
#include "formats/programs.h"
#include "script/command.h"
#include "script/mode_effects.h"

namespace {

constexpr int UP_ZENITH = 4;
constexpr int UP_BASE_CAMERA = 0;

bool store_program(int value) {
    if (set_mode_if_valid(PROGRAM, value)) return true;
    // The same program chosen again (or none): back to its landing site rather than a reload.
    exec_command(COMMAND_SET_LANDING_SITE, get_program(get_mode(PROGRAM)).initial_landing_site);
    return false;
}

}  // namespace

void exec_mode_option(int mode, int value) {
    exec_guarded(kvl_command<mode_option>(COMMAND_SET_MODE, mode_option{mode, value}));
}

bool store_mode_option(const mode_option& option) {
    if (option.mode == PROGRAM) return store_program(option.value);
    // VIEW_TARGET_MODE is set before the check on VIEW_TARGET, so it stays 1 even when that value
    // is then refused.
    if (option.mode == VIEW_TARGET && option.value != get_mode(TARGET))
        set_mode_if_valid(VIEW_TARGET_MODE, 1);
    if (!set_mode_if_valid(option.mode, option.value)) return false;
    // No effect runs for a value that was refused, including a value equal to the one the mode
    // already holds.
    run_mode_side_effect(option.mode, option.value);
    return true;
}

void mode_option_command(const mode_option& option) {
    store_mode_option(option);
}

void apply_mode_option(const mode_option& option) {
    if (set_mode_if_valid(option.mode, option.value)) run_mode_side_effect(option.mode, option.value);
}

void set_modes_to_default() {
    for (const auto& [mode, default_value] : mode_defaults) {
        if (mode == MODE_DISPMODE) continue;
        int value = default_value;
        if (mode == VIEW_UP_DIRECTION)
            value = get_mode(MODE_MAIN) == MODE_MAIN_PLANETARIUM ? UP_ZENITH : UP_BASE_CAMERA;
        exec_command(COMMAND_SET_MODE, mode_option{mode, value});
    }
    // Clearing VIEW_TARGET_MODE first means that storing VIEW_TARGET equal to TARGET does not set
    // it back to 1.
    exec_command(COMMAND_SET_MODE, mode_option{VIEW_TARGET_MODE, 0});
    exec_command(COMMAND_SET_MODE, mode_option{VIEW_TARGET, get_mode(TARGET)});
}

void update_view_target_mode() {
    // When the mode already holds this value, the check refuses it and nothing changes.
    set_mode_if_valid(VIEW_TARGET_MODE, get_mode(VIEW_TARGET) != get_mode(TARGET) ? 1 : 0);
}

void set_view_target_value(int value) {
    set_mode_if_valid(VIEW_TARGET, value);
}
