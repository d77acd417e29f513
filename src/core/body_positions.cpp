/*
 * Gives scene positions of the major bodies in parsecs. planet_position tries its sources in a
 * fixed order and adds sun_position to every source but the tabulated trajectory, so the Sun must
 * be current before any call. planet_position_light_time and apply_aberration build on it for
 * apparent directions. planet_orbit_point reads osculating_orbits, which the same update refills.
 */
#include "core/body_positions.h"

#include "core/body_services.h"
#include "core/cf96_ephemeris.h"
#include "core/constants.h"
#include "core/emb_series.h"
#include "core/frame_rotations.h"
#include "core/planet_mean_elements.h"
#include "core/time_span.h"

vector3<double> sun_position;
orbit_elements osculating_orbits[9];

namespace {

matrix3<double> make_ecliptic_matrix() {
    matrix3<double> m = frame_r1(OBLIQUITY_J2000_IAU1976);
    // Scales every element by AU_IN_PC, so one product turns equatorial AU into ecliptic parsecs.
    for (double& element : m.m) element *= double(AU_IN_PC);
    return m;
}

}  // namespace

const matrix3<double> ecliptic_matrix = make_ecliptic_matrix();

vector3<double> planet_position(int i, double jd) {
    vector3<double> point;
    if (solar_body_services.trajectory_point(i, jd, point)) return point;
    // Body 2 always ends here when no trajectory answers, so it never reaches CF96 or the mean
    // elements.
    if (i == 2) return sun_position + emb_position_series(jd) * double(AU_IN_PC);
    // Without the ephemeris file, or for a body it does not hold, the mean elements serve.
    if (CF96_FIRST_JD <= jd && jd <= CF96_LAST_JD && ephemeris_has_body(cf96, i))
        return sun_position + ecliptic_matrix * ephemeris_body_position(cf96, i, jd);
    return sun_position + planet_position_mean_elements(i, jd).position * double(AU_IN_PC);
}

double light_time(double distance) {
    return distance * PC_IN_M / SPEED_OF_LIGHT_M_PER_S / SECONDS_PER_DAY;
}

vector3<double> planet_position_light_time(int i, double jd, const vector3<double>& observer) {
    double t = jd;
    // Fixed-point iteration. Pass one uses the distance at jd, and pass two uses the distance at
    // that earlier time. The position returned is evaluated at the time from the second pass.
    for (int pass = 0; pass < 2; ++pass) t = jd - light_time((planet_position(i, t) - observer).norm());
    return planet_position(i, t);
}

vector3<double> apply_aberration(const vector3<double>& u, const vector3<double>& v) {
    // Turns v from parsecs per day into beta = v / c: parsecs to metres, days to seconds. g is
    // then 1 / gamma.
    const vector3<double> beta = v * (PC_IN_M / SECONDS_PER_DAY / SPEED_OF_LIGHT_M_PER_S);
    const double g = std::sqrt(1 - dot(beta, beta));
    const double h = dot(u, beta);
    return (u * g + beta * (1 + h / (1 + g))) / (1 + h);
}

vector3<double> planet_orbit_point(int i, double anomaly) {
    // Guards the fixed nine-entry array.
    if (i < 0 || i > 8) return sun_position;
    return sun_position + orbit_position_at_anomaly(osculating_orbits[i], anomaly) * double(AU_IN_PC);
}
