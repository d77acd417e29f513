/*
 * Two jobs for landing and take-off, each run on the main thread or posted there: one rescales
 * every satellite's distance by whether the observer is landed, the other brings rotations,
 * positions and orbit samples up to the present.
 */
#include "solar/landing_positions.h"

#include "core/body_rotation_table.h"
#include "core/current_time.h"
#include "core/satellite_records.h"
#include "platform/task_queue.h"
#include "solar/orbit_curves.h"
#include "solar/solar_system_positions.h"
#include "solar/zoom_mode.h"

void set_satellite_distance_factors(bool landed) {
    // `landed` is captured by value, so a posted job does not depend on the caller's stack.
    run_or_post_on_main_thread([landed] {
        for (auto& [s, key] : satellites.items)
            s.distance_scale = landed ? 1.0 : satellite_distance_factor(s.frame_type);
    });
}

void bring_positions_up_to_date() {
    run_or_post_on_main_thread([] {
        // Read once so the rotation and position updates use the same instant;
        // update_orbit_samples reads the time again itself.
        const double jd = current_jd();
        update_body_rotations(jd);
        update_solar_system_positions(jd, true);
        update_orbit_samples();
    });
}
