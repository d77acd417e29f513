/*
 * Lands on the current target and takes off from it by issuing mode and planetarium-view commands
 * and by calling command_effect_calls for location, camera and positions. land_on_body applies the
 * distance test (except on a display machine) and runs AT_LANDING. It then lands at the surface
 * point below the camera. take_off switches to space mode, backs the camera out by a multiple of
 * the planet's radius and runs AT_TAKEOFF. Both end by setting the satellite distance factors and
 * bringing positions up to date.
 */
#include "script/landing.h"

#include "core/constants.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "script/command_services.h"
#include "script/command_set_tables.h"
#include "script/exec_calls.h"

namespace {

// tan(20 degrees): the planet's radius over its distance from which landing is allowed.
constexpr double LANDING_RADIUS_OVER_DISTANCE = 0.36397022008895874;
constexpr float LANDED_LATITUDE = 5;
constexpr float DEFAULT_LATITUDE = 18;
constexpr float DEFAULT_AZIMUTH = 180;
constexpr float LANDED_VIEW_ANGLE = 45;
// Take-off scale per metre of radius: a radius of 6.4e6 m gives 0.005 * 6.4e6 = 32000 m before the
// M_TO_PC conversion.
constexpr double TAKE_OFF_SCALE_PER_RADIUS = 0.005;

bool close_enough_to_land() {
    if (!command_effect_calls.target_is_planet()) return false;
    const double radius = command_effect_calls.target_radius_m();
    const double distance = command_effect_calls.target_distance_m();
    return radius / distance >= LANDING_RADIUS_OVER_DISTANCE;
}

// keep_direction puts the view low at LANDED_LATITUDE and turns the azimuth to the planet's pole
// angle; otherwise a fixed latitude and azimuth are used.
void face_planetarium_view(bool keep_direction) {
    if (keep_direction) {
        exec_float_command(COMMAND_SET_PLANETARIUM_LATITUDE, LANDED_LATITUDE);
        exec_float_command(COMMAND_SET_PLANETARIUM_AZIMUTH, command_effect_calls.target_pole_angle());
    } else {
        exec_float_command(COMMAND_SET_PLANETARIUM_LATITUDE, DEFAULT_LATITUDE);
        exec_float_command(COMMAND_SET_PLANETARIUM_AZIMUTH, DEFAULT_AZIMUTH);
    }
    command_effect_calls.set_view_angle(LANDED_VIEW_ANGLE);
}

void leave_planet_view() {
    command_effect_calls.set_observer_orientation(command_effect_calls.landing_view_orientation());
    command_effect_calls.set_scale(TAKE_OFF_SCALE_PER_RADIUS * command_effect_calls.target_radius_m() *
                                   M_TO_PC);
}

}  // namespace

void land_on_body() {
    // When the test fails nothing happens at all, AT_LANDING included.
    if (current_machine_role() != machine_role::display_machine && !close_enough_to_land()) return;
    run_command_set("AT_LANDING");
    const vector2<float> point = command_effect_calls.surface_point_below_camera();
    land_at_lonlat(point.x, point.y, true);
}

// The location is moved before the mode switches to planetarium, so the new mode starts at the
// landing point.
void land_at_lonlat(float longitude, float latitude, bool keep_direction) {
    command_effect_calls.move_current_location(longitude, latitude);
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_PLANETARIUM);
    // A display machine gets here for any target: the planet's own steps stay guarded.
    if (command_effect_calls.target_is_planet()) face_planetarium_view(keep_direction);
    command_effect_calls.set_head_orientation({});
    command_effect_calls.set_satellite_distance_factors(true);
    command_effect_calls.bring_positions_up_to_date();
}

// AT_TAKEOFF runs after the mode switch and the camera move, so its commands act on the space
// view. AT_LANDING, by contrast, runs before the landing itself.
void take_off() {
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    if (command_effect_calls.target_is_planet()) leave_planet_view();
    command_effect_calls.set_head_orientation({});
    run_command_set("AT_TAKEOFF");
    command_effect_calls.set_satellite_distance_factors(false);
    command_effect_calls.bring_positions_up_to_date();
}
