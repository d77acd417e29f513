/*
 * Carries the observer between space and a planet's surface. Landing moves the location, switches
 * the main mode to planetarium and faces the view. Taking off switches back to space and backs
 * away from the planet. Both then straighten the head, set the satellite distances and update the
 * positions. The program's AT_LANDING and AT_TAKEOFF command sets run at fixed points of these
 * sequences.
 */
#include "ui/landing_commands.h"
#include "script/mode_check.h"

#include <cmath>
#include <string>

#include "core/constants.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_orientations.h"
#include "scene/landing.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/scene_state.h"
#include "script/command_handlers.h"
#include "script/command_set_tables.h"
#include "script/exec_calls.h"
#include "script/object_table.h"
#include "solar/landing_positions.h"
#include "solar/view_target_tracking.h"
#include "ui/landing_sites.h"

namespace {

// tan(20 degrees): the planet's radius over its distance from which landing is allowed.
constexpr double LANDING_RADIUS_OVER_DISTANCE = 0.36397022008895874;
constexpr float LANDED_LATITUDE = 5;
constexpr float DEFAULT_LATITUDE = 18;
constexpr float DEFAULT_AZIMUTH = 180;
constexpr float LANDED_VIEW_ANGLE = 45;
constexpr double TAKE_OFF_SCALE_PER_RADIUS = 0.005;

// Worked case: a radius of 6.371e6 m at a distance of 1.75e7 m gives 0.3641, just above 0.36397,
// so landing is allowed; any target that is not a planet is refused.
bool close_enough_to_land() {
    if (!target_is_planet()) return false;
    const double radius = target_radius_m();
    const double distance = target_distance_m();
    return radius / distance >= LANDING_RADIUS_OVER_DISTANCE;
}

void face_planetarium_view(bool keep_direction) {
    if (keep_direction) {
        exec_float_command(COMMAND_SET_PLANETARIUM_LATITUDE, LANDED_LATITUDE);
        exec_float_command(COMMAND_SET_PLANETARIUM_AZIMUTH, target_pole_angle());
    } else {
        exec_float_command(COMMAND_SET_PLANETARIUM_LATITUDE, DEFAULT_LATITUDE);
        exec_float_command(COMMAND_SET_PLANETARIUM_AZIMUTH, DEFAULT_AZIMUTH);
    }
    set_view_angle(LANDED_VIEW_ANGLE);
}

void leave_planet_view() {
    set_observer_orientation(landing_view_orientation());
    // The new scale is 0.005 radii in metres, converted by M_TO_PC: a radius of 6.371e6 m gives
    // 31855 m before conversion.
    set_scale(TAKE_OFF_SCALE_PER_RADIUS * target_radius_m() * M_TO_PC);
}

void lon_lat_command(const vector2<float>& lon_lat) {
    // A NaN or infinite coordinate on either axis drops the whole command, leaving the location as
    // it was.
    if (std::isfinite(lon_lat.x) && std::isfinite(lon_lat.y)) move_current_location(lon_lat.x, lon_lat.y);
}

}  // namespace

void land_on_body() {
    if (current_machine_role() != machine_role::display_machine && !close_enough_to_land()) return;
    // The landing set runs before the surface point below the camera is read and before the mode
    // changes, so it acts while the view is still the space view.
    run_command_set("AT_LANDING");
    const vector2<float> point = surface_point_below_camera();
    land_at_lonlat(point.x, point.y, true);
}

void land_at_lonlat(float longitude, float latitude, bool keep_direction) {
    move_current_location(longitude, latitude);
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_PLANETARIUM);
    // A display machine gets here for any target: the planet's own steps stay guarded.
    if (target_is_planet()) face_planetarium_view(keep_direction);
    set_head_orientation({});
    set_satellite_distance_factors(true);
    bring_positions_up_to_date();
    // A followed body outweighs the landing's own direction.
    track_view_target_now();
}

void take_off() {
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    if (target_is_planet()) leave_planet_view();
    set_head_orientation({});
    // Unlike landing, the program's AT_TAKEOFF set runs only after the mode and the view have
    // changed.
    run_command_set("AT_TAKEOFF");
    set_satellite_distance_factors(false);
    bring_positions_up_to_date();
}

void landing_init() {
    set_mode_if_valid(TARGET, find_object_index("PLNT_EARTH"));
    const double distance = object_view_distance(get_mode(TARGET));
    // The scale is only ever raised: a current scale already beyond the Earth's viewing distance
    // is kept.
    if (distance > current_scale()) exec_double_command(COMMAND_SET_SCALE, distance);
    set_mode_if_valid(VIEW_TARGET, get_mode(TARGET));
    // The target as view target means no view-target mode, as a view turn back to it leaves it.
    set_mode_if_valid(VIEW_TARGET_MODE, 0);
    set_head_orientation({});
    const location site = landing_site_record();
    land_at_lonlat(site.longitude, site.latitude, false);
}

void register_landing_commands() {
    // Ties the command ids to the functions above; the lon-lat handler goes through the finite
    // check instead of calling move_current_location directly.
    set_no_param_handler(COMMAND_LAND, land_on_body);
    set_no_param_handler(COMMAND_TAKE_OFF, take_off);
    set_no_param_handler(COMMAND_LANDING_INIT, landing_init);
    set_command_handler<vector2<float>>(COMMAND_SET_LON_LAT, lon_lat_command);
    set_command_handler<std::string>(COMMAND_SET_LANDING_SITE, set_landing_site);
}
