#include "solar/solar_system_positions.h"

#include "core/constants.h"
#include "core/current_time.h"
#include "core/planet_positions.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "deepsky/s_stars.h"
#include "solar/orbit_curves.h"
#include "solar/planet_trajectories.h"
#include "solar/small_objects.h"
#include "solar/spacecraft.h"
#include "solar/sun.h"
#include "solar/view_target_tracking.h"
#include "solar/zoom_mode.h"

refresh_gate planet_refresh;

namespace {

bool position_update_installed = false;

// Charon's mass over the Pluto-Charon system's.
constexpr double CHARON_MASS_FRACTION = 0.10854227721697601;
constexpr const char* pluto_small_moons[] = {"SAT_P_STYX", "SAT_P_NIX", "SAT_P_KERBEROS", "SAT_P_HYDRA"};

// The Moon stays where its orbit puts it, its share beyond the barycentre, and the Earth takes the
// rest, on the other side.
void place_earth(int moon) {
    if (moon < 0) return;
    const vector3<double> barycentre = planet_positions[EARTH_INDEX];
    const vector3<double> moon_offset = satellites[moon].current_position - barycentre;
    planet_positions[EARTH_INDEX] =
        barycentre - moon_offset * (MOON_MASS_FRACTION / (1 - MOON_MASS_FRACTION));
}

// The key named, and a satellite of that planet; -1 otherwise (a file may give the key another parent).
int satellite_of(const char* key, int planet) {
    const int k = find_satellite_index(key);
    return k >= 0 && satellites[k].planet_index == planet ? k : -1;
}

// Pluto's trajectory holds the barycentre, about which Pluto and Charon are placed; without it
// Pluto's position is its centre, Charon stays at its orbital distance from it, and the small moons,
// which orbit the barycentre, are moved to it.
void place_pluto_system(int charon) {
    if (charon < 0) return;
    vector3<double>& pluto = planet_positions[PLUTO_INDEX];
    vector3<double>& charon_position = satellites[charon].current_position;
    const vector3<double> separation = charon_position - pluto;
    if (planet_trajectories[PLUTO_INDEX].loaded) {
        const vector3<double> barycentre = pluto;
        pluto = barycentre - separation * CHARON_MASS_FRACTION;
        charon_position = barycentre + separation * (1 - CHARON_MASS_FRACTION);
        return;
    }
    const vector3<double> to_barycentre = separation * CHARON_MASS_FRACTION;
    for (const char* key : pluto_small_moons) {
        const int k = satellite_of(key, PLUTO_INDEX);
        if (k >= 0) satellites[k].current_position += to_barycentre;
    }
}

}  // namespace

void update_planets_and_satellites(double jd, bool forced) {
    if (!refresh_due(planet_refresh, jd) && !forced) return;
    planet_refresh.last_jd = jd;
    update_sun_position(jd);
    update_planet_positions(jd);
    update_satellites(jd);
    const int moon = moon_satellite_index();
    place_earth(moon >= 0 && satellites[moon].planet_index == EARTH_INDEX ? moon : -1);
    place_pluto_system(satellite_of("SAT_P_CHARON", PLUTO_INDEX));
}

void update_solar_system_positions(double jd, bool forced) {
    if (take_zoom_change()) forced = true;
    update_planets_and_satellites(jd, forced);
    update_small_object_positions(jd);
    update_spacecraft_positions(jd);
    update_s_star_positions(jd);
}

void install_position_update() {
    position_update_installed = true;
}

void positions_at_time_change(double jd, bool forced) {
    if (position_update_installed) update_solar_system_positions(jd, forced);
}

void orbit_curves_at_time_change(double jd) {
    if (position_update_installed) update_orbit_curves(jd);
}

void orbit_samples_at_time_change() {
    if (position_update_installed) update_orbit_samples();
}

void view_target_at_time_change() {
    if (position_update_installed) track_view_target();
}
