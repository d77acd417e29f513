#pragma once
// The Sun, the planets' mean elements and the fixture satellites loaded, with a time change moving
// them, their orbit curves and the followed direction as the program binds it. The caller guards
// time_change_calls and empties the tables (support/loaded_bodies.h).
#include <string>

#include "core/current_time.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/paths.h"
#include "solar/orbit_curves.h"
#include "solar/planet_orbits.h"
#include "solar/planets.h"
#include "solar/satellites.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"
#include "solar/view_target_tracking.h"

inline bool load_fixture_solar_system() {
    init_sun_object();
    load_planets();
    normalise_planet_elements();
    directory_slot fixtures;
    set_directory(fixtures, std::string(KVL_FIXTURES_DIR) + "/solar");
    if (!load_satellites(fixtures)) return false;
    time_change_calls = {.move_bodies = update_solar_system_positions,
                         .refresh_orbit_curves = update_orbit_curves,
                         .refresh_orbit_samples = update_orbit_samples,
                         .follow_view_target = track_view_target};
    return true;
}
