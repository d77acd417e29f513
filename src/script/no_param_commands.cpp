#include "script/no_param_commands.h"

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "script/command_handlers.h"
#include "script/command_services.h"
#include "script/exec_calls.h"
#include "script/head_reset.h"
#include "script/landing.h"
#include "script/redraw.h"
#include "script/scale_commands.h"
#include "script/time_commands.h"

namespace {

void reset_view_angle() {
    if (get_mode(MODE_MAIN) == MODE_MAIN_PLANETARIUM)
        return exec_float_command(COMMAND_SET_PLANETARIUM_ANGLE, 45);
    exec_command_no_param(global_settings.performance.enable_change_view_animation
                              ? COMMAND_RESET_HEAD_ORIENTATION
                              : COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE);
}

void reset_head_at_once() {
    command_effect_calls.stop_head_spin();
    command_effect_calls.set_head_orientation({});
}

void reset_head_animated() {
    command_effect_calls.stop_head_spin();
    start_head_reset();
}

void register_simple_commands() {
    set_no_param_handler(COMMAND_LANDING_TAKEOFF, landing_takeoff);
    set_no_param_handler(COMMAND_GO_TO_TARGET, start_scale_transition);
    set_no_param_handler(COMMAND_RESET_VIEW_ANGLE, reset_view_angle);
    set_no_param_handler(COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE, reset_head_at_once);
    set_no_param_handler(COMMAND_RESET_HEAD_ORIENTATION, reset_head_animated);
    set_no_param_handler(COMMAND_LOW_RES_FRAME, [] { set_frame_requested(true); });
    set_no_param_handler(COMMAND_FRAME, [] { set_frame_requested(false); });
    set_no_param_handler(COMMAND_TAKE_OFF, take_off);
    set_no_param_handler(COMMAND_LAND, land_on_body);
    set_no_param_handler(COMMAND_SET_DATE_TODAY, set_date_today_command);
}

}  // namespace

void landing_takeoff() {
    exec_command_no_param(get_mode(MODE_MAIN) == MODE_MAIN_PLANETARIUM ? COMMAND_TAKE_OFF : COMMAND_LAND);
}

void register_no_param_commands() {
    register_simple_commands();
}
