/*
 * Puts the no-value commands handled by the engine into the handler tables. Most of them issue a
 * further command chosen from the main mode or the settings. The two frame commands only set the
 * frame-requested flag: LowResFrame passes true and Frame passes false.
 */
#include "script/no_param_commands.h"

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "script/command_handlers.h"
#include "script/exec_calls.h"
#include "script/redraw.h"
#include "script/time_commands.h"

namespace {

void reset_view_angle() {
    // In the planetarium only the view angle is reset. Anywhere else the head orientation is
    // reset, animated or at once according to the performance setting.
    if (get_mode(MODE_MAIN) == MODE_MAIN_PLANETARIUM)
        return exec_float_command(COMMAND_SET_PLANETARIUM_ANGLE, 45);
    exec_command_no_param(global_settings.performance.enable_change_view_animation
                              ? COMMAND_RESET_HEAD_ORIENTATION
                              : COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE);
}

void register_simple_commands() {
    set_no_param_handler(COMMAND_LANDING_TAKEOFF, landing_takeoff);
    set_no_param_handler(COMMAND_RESET_VIEW_ANGLE, reset_view_angle);
    set_no_param_handler(COMMAND_LOW_RES_FRAME, [] { set_frame_requested(true); });
    set_no_param_handler(COMMAND_FRAME, [] { set_frame_requested(false); });
    set_no_param_handler(COMMAND_SET_DATE_TODAY, set_date_today_command);
}

}  // namespace

void landing_takeoff() {
    // Example: in the planetarium this issues TakeOff, and in any other main mode it issues Land.
    exec_command_no_param(get_mode(MODE_MAIN) == MODE_MAIN_PLANETARIUM ? COMMAND_TAKE_OFF : COMMAND_LAND);
}

void register_no_param_commands() {
    register_simple_commands();
}
