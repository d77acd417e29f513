#include "solar/view_target_tracking.h"

#include <mutex>

#include "core/angle_units.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/task_queue.h"
#include "scene/camera_bodies.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/program_look.h"
#include "scene/scene_state.h"
#include "script/exec_calls.h"
#include "script/object_table.h"
#include "solar/horizontal_frame.h"

void track_view_target() {
    if (get_mode(MODE_MAIN) != MODE_MAIN_PLANETARIUM || get_mode(VIEW_TARGET_MODE) != 1) return;
    // The body one stands on as view target (the landing makes it so) lies straight down: followed,
    // every change of the time, real time ten times a second, would turn the view to the nadir.
    // While a view turn runs its view target is the floating point, and the turn sets the view.
    const int view_target = get_mode(VIEW_TARGET);
    if (view_target == get_mode(TARGET) || view_target == floating_object_index()) return;
    double longitude = 0, latitude = 0, height = 0;
    body_landing_site(longitude, latitude, height);
    // From where the observer stands at this time and site: the scene camera still stands where the
    // last frame put it, far off after a jump in time.
    const vector3<double> d =
        get_object_position(current_view_target_object()) - planetarium_observer_position();
    // The target at the observer has no direction: the view stays where it was.
    if (!(d.norm2() > 0)) return;
    const azimuth_altitude seen = calc_azimuth_altitude(get_mode(TARGET), d, longitude, latitude);
    aim_planetarium_view(static_cast<float>(seen.azimuth * RAD_TO_DEG),
                         static_cast<float>(seen.altitude * RAD_TO_DEG));
}

void track_view_target_now() {
    run_or_post_on_main_thread([] {
        const std::lock_guard lock(scene_lock());
        track_view_target();
    });
}

void face_view_target() {
    const std::lock_guard lock(scene_lock());
    track_view_target();
    exec_float_command(COMMAND_SET_PLANETARIUM_AZIMUTH, planetarium_azimuth);
    exec_float_command(COMMAND_SET_PLANETARIUM_LATITUDE, planetarium_latitude);
}
