/*
 * Computes satellite positions from the orbit records. orientation builds the orbit-plane-to-scene
 * matrix at a JD from the precessing node and periapsis and the reference frame. relative_position
 * turns the in-plane Kepler position by the stored matrix, and position adds the planet's
 * position. apparent_position repeats position to correct for light time.
 */
#include "core/satellite_orbit.h"

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/frame_rotations.h"
#include "core/kepler.h"
#include "core/moon_series.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "core/time_span.h"

namespace {

// The share of the Moon's offset from the Earth that lies beyond the barycentre.
constexpr double EARTH_SHARE = 1 - MOON_MASS_FRACTION;

// Gives degrees per day for one turn in period_years, with 0 meaning no precession. A one-year
// period gives 360 / 365.25, about 0.9856.
double precession_rate(double period_years) {
    return period_years == 0 ? 0 : 360 / (period_years * DAYS_PER_JULIAN_YEAR);
}

}  // namespace

vector3<double> satellite_orbit::relative_position(double jd) const {
    // The Moon skips the elements and uses the lunar series, scaled from km to parsecs.
    if (frame_type == ORBIT_MOON) return moon_position_ecliptic(jd) * (double(KM_TO_PC) * distance_scale);
    const double n = mean_motion - precession_rate(periapsis_period) - precession_rate(node_period);
    // The semi-major axis goes from km to AU for the solver, and the result is then scaled from AU
    // to parsecs.
    const vector3<double> in_plane = solve_kepler(a * double(KM_TO_AU), e, mean_anomaly, n, epoch, jd);
    return orbit_matrix * in_plane * (double(AU_IN_PC) * distance_scale);
}

matrix3<double> satellite_orbit::orientation(double jd) const {
    // Periapsis and node move linearly from the epoch at their own precession rates.
    const double w = periapsis + precession_rate(periapsis_period) * (jd - epoch);
    const double omega = node + precession_rate(node_period) * (jd - epoch);
    const matrix3<double> R = orbit_orientation(omega * DEG_TO_RAD, inclination * DEG_TO_RAD, w * DEG_TO_RAD);
    switch (frame_type) {
    case ORBIT_MOON:
        return matrix3<double>::identity();
    case ORBIT_LAPLACE:
    case ORBIT_ICRF:
        // The plane's pole at pole_ra, pole_dec gives the turn from the plane's frame into the
        // J2000 equator, and MAT_EQ_TO_ECL then takes that into the ecliptic.
        return MAT_EQ_TO_ECL * frame_r3(-(90 + pole_ra) * DEG_TO_RAD) *
               frame_r1(-(90 - pole_dec) * DEG_TO_RAD) * R;
    case ORBIT_EQUATORIAL: {
        // The pole matrix takes scene vectors into the equator frame; the orbit needs the way back.
        const int entry = planet_rotation_index(planet_index);
        return get_rotation_matrix(entry, false).transposed() * R;
    }
    default:
        return R;
    }
}

vector3<double> satellite_orbit::position(double jd) const {
    const vector3<double> r = relative_position(jd);
    return planet_position(planet_index, jd) + (planet_index == 2 ? r * EARTH_SHARE : r);
}

vector3<double> satellite_orbit::apparent_position(double jd, const vector3<double>& observer) const {
    double t = jd;
    // Each pass sets the emission time from the distance at the previous guess, starting from t =
    // jd.
    for (int pass = 0; pass < 5; ++pass) t = jd - light_time((position(t) - observer).norm());
    return position(t);
}

vector3<double> satellite_apparent_position(int k, double jd, const vector3<double>& observer) {
    const satellite_orbit* s = satellite_record(k);
    return s ? s->apparent_position(jd, observer) : vector3<double>{};
}

void set_satellite_position(int k, const vector3<double>& p) {
    if (satellite_orbit* s = satellite_record(k)) s->current_position = p;
}

void update_satellites(double jd) {
    // The loop runs until satellite_record returns null, which is the first index outside the
    // table.
    for (int k = 0; satellite_orbit* s = satellite_record(k); ++k) {
        // The matrix must be set first, because position reads orbit_matrix through
        // relative_position.
        s->orbit_matrix = s->orientation(jd);
        s->current_position = s->position(jd);
    }
}
