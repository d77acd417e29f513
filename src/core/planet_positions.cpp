/*
 * update_planet_positions first fills every position, then records the date, then gives each body
 * a velocity and an osculating orbit. Inside the CF96 span, a body that the ephemeris holds gets
 * its values from the ephemeris state; any other body uses its mean elements. The readers return
 * zero for a bad index or a non-physical velocity.
 */
#include "core/planet_positions.h"

#include <cmath>

#include "core/body_positions.h"
#include "core/cf96_ephemeris.h"
#include "core/constants.h"
#include "core/current_time.h"
#include "core/moon_series.h"
#include "core/planet_mean_elements.h"

vector3<double> planet_positions[PLANET_COUNT];
vector3<double> planet_velocities[PLANET_COUNT];
double planet_position_jd = 0;

namespace {

constexpr double MINUTE_DAYS = 1.0 / 1440;
constexpr double EARTH_VELOCITY_MOON_SHARE = 0.0123;

// The barycentre's velocity made the Earth's by the Moon's geocentric motion over one minute.
vector3<double> earth_velocity(const vector3<double>& barycentre_velocity, double jd) {
    // The Moon's geocentric displacement over one minute, in km.
    const vector3<double> moon_motion = moon_position_ecliptic(jd + MINUTE_DAYS) - moon_position_ecliptic(jd);
    // Multiplying by 1440 turns the per-minute change into km per day; the result is then scaled
    // by the share and converted to parsecs.
    return barycentre_velocity - moon_motion * (1440 * EARTH_VELOCITY_MOON_SHARE * double(KM_TO_PC));
}

void update_ephemeris_motion(int i, double jd) {
    planet_velocities[i] = ecliptic_matrix * ephemeris_body_velocity(cf96, i, jd);
    // This needs the position from the first loop in update_planet_positions, so positions must be
    // filled before motions.
    orbit_elements_from_state(planet_positions[i] - sun_position, planet_velocities[i], jd,
                              osculating_orbits[i]);
    // The Earth correction is applied only to entry 2, and only after its orbit has been fitted to
    // the barycentre velocity.
    if (i == 2) planet_velocities[i] = earth_velocity(planet_velocities[i], jd);
}

void update_mean_element_motion(int i, double jd) {
    // AU per day times parsecs per AU gives parsecs per day. The osculating orbit keeps its
    // existing elements and is only advanced to jd.
    planet_velocities[i] = planet_position_mean_elements(i, jd).velocity * double(AU_IN_PC);
    orbit_elements& orbit = osculating_orbits[i];
    orbit.position = orbit_position_at_time(orbit, jd);
    orbit.velocity = orbit_velocity_at_time(orbit, jd);
}

}  // namespace

vector3<double> planet_object_position(int i) {
    return i >= 0 && i < PLANET_COUNT ? planet_positions[i] : vector3<double>{};
}

vector3<double> planet_velocity(int i) {
    if (i < 0 || i >= PLANET_COUNT) return {};
    const vector3<double> v = planet_velocities[i];
    // Light speed in parsecs per day. A NaN fails the comparison, so it also yields zero.
    constexpr double c = SPEED_OF_LIGHT_M_PER_S * SECONDS_PER_DAY / PC_IN_M;
    return v.norm2() < c * c ? v : vector3<double>{};
}

double planet_positions_date() {
    const double jd = planet_position_jd;
    // planet_position_jd starts at 0, so before the first update this falls back to current_jd().
    return std::isfinite(jd) && jd != 0 ? jd : current_jd();
}

void update_planet_positions(double jd) {
    for (int i = 0; i < PLANET_COUNT; ++i) planet_positions[i] = planet_position(i, jd);
    planet_position_jd = jd;
    // The ephemeris span is inclusive at both ends.
    const bool ephemeris_span = CF96_FIRST_JD <= jd && jd <= CF96_LAST_JD;
    for (int i = 0; i < PLANET_COUNT; ++i) {
        if (ephemeris_span && ephemeris_has_body(cf96, i))
            update_ephemeris_motion(i, jd);
        else
            update_mean_element_motion(i, jd);
    }
}
