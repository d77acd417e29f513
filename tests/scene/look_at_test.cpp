// The look-at direction from a planet's planetarium with aberration on, against ERFA: from the Earth
// the planets and satellites are seen where their light left them, and every direction is aberrated
// by the observer planet's velocity; elsewhere the direction is the geometric one.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/angle_units.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/current_time.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "core/star_records.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "support/planet_records.h"
#include "support/record_table_guard.h"

namespace {

// One fixed Julian date for every position, the light-time start and the current time.
constexpr double jd = 2460310.5;
// A velocity in km/s times this factor is in parsecs per day, the unit of planet_velocities.
constexpr double km_per_s = KM_IN_PC_EXACT * 86400;  // in parsecs per day
// Earth's speed here is about 29.7 km/s; over about 299792 km/s that is about 9.9e-5 rad, roughly
// 20 arcseconds of aberration, well above the 5-arcsecond shift check.
const vector3<double> earth_velocity = vector3<double>{-18.2, 23.5, 0.001} * km_per_s;
const vector3<double> mars_velocity = vector3<double>{21.0, -9.7, 0.4} * km_per_s;
// The star's position is used as is: stars get aberration but no light time.
const vector3<double> star_position{1.3, -0.4, 2.2};

// An orbit of type ORBIT_MOON about planet index 2, the index registered below as EARTH.
satellite_orbit moon_orbit() {
    satellite_orbit moon;
    moon.planet_index = 2;
    moon.frame_type = ORBIT_MOON;
    return moon;
}
const satellite_orbit moon = moon_orbit();

// The guards restore the satellite, planet and star tables, and TearDown restores the modes, the
// aberration switch and the date, so no row leaks into other tests.
class LookAt : public ::testing::Test {
  protected:
    record_table_guard<vector_map<satellite>> satellite_records{satellites};
    planet_records_guard planet_records;
    record_table_guard<std::vector<kvl_star>> star_records{stars};
    int saved_modes[MODE_COUNT];
    double saved_jd = current_jd();

    void SetUp() override {
        for (int i = 0; i < MODE_COUNT; ++i) saved_modes[i] = mode_array[i];
        satellite record;
        // Only the orbit part of the record is set from the shared moon, so the fixture and
        // where_light_left use the same orbit.
        static_cast<satellite_orbit&>(record) = moon;
        satellites.append(record, "SAT_E_MOON");
        // The cached positions are set at jd; index 2 gets Earth's velocity and every other planet
        // gets Mars's.
        for (int i = 0; i < PLANET_COUNT; ++i) planet_positions[i] = planet_position(i, jd);
        stars.emplace_back().position = star_position;
        for (int i = 0; i < PLANET_COUNT; ++i) planet_velocities[i] = i == 2 ? earth_velocity : mars_velocity;
        // Stamps the cached positions and velocities with the same date as the current time.
        planet_position_jd = jd;
        set_current_jd(jd);
        // Clearing first makes the registered indices start fresh for each test.
        clear_scene_objects();
        earth = register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "EARTH");
        mars = register_object(kvl_object(OBJECT_PLANET, 3, 0, 0), "MARS");
        jupiter = register_object(kvl_object(OBJECT_PLANET, 4, 0, 0), "JUPITER");
        luna = register_object(kvl_object(OBJECT_SATELLITE, 0, 0, 0), "SAT_E_MOON");
        star = register_object(kvl_object(OBJECT_STAR, 0, 0, 0), "STAR");
        mode_array[VIEW_UP_DIRECTION] = 0;
    }
    void TearDown() override {
        for (int i = 0; i < MODE_COUNT; ++i) mode_array[i] = saved_modes[i];
        set_switch_bit(SWITCH_CALC_ABERRATION, false);
        clear_scene_objects();
        set_current_jd(saved_jd);
    }
    int earth = -1, mars = -1, jupiter = -1, luna = -1, star = -1;
};

// Where the body stood when the light now reaching the observer left it, by ERFA's light time of
// one astronomical unit, iterated until it settles.
vector3<double> where_light_left(const std::function<vector3<double>(double)>& position,
                                 const vector3<double>& observer) {
    // t starts at jd and each pass sets it back by the light time of the current distance: parsecs
    // to AU, times ERFA's light seconds per AU, over seconds per day; ten passes settle far below
    // the test's tolerance.
    double t = jd;
    for (int pass = 0; pass < 10; ++pass)
        t = jd - (position(t) - observer).norm() / AU_IN_PC_EXACT * ERFA_AULT / ERFA_DAYSEC;
    return position(t);
}

vector3<double> erfa_aberrated(const vector3<double>& u, const vector3<double>& velocity) {
    // Converting with these constants matches where_light_left and the velocity units used above.
    const double to_c = ERFA_AULT / ERFA_DAYSEC / AU_IN_PC_EXACT;  // parsecs per day to light speed
    double natural[3] = {u.x, u.y, u.z};
    double v[3] = {velocity.x * to_c, velocity.y * to_c, velocity.z * to_c};
    double proper[3];
    // eraAb takes the Sun distance as 1 AU and the reciprocal Lorentz factor sqrt(1 - v·v)
    // computed from the same velocity.
    eraAb(natural, v, 1.0, std::sqrt(1 - eraPdp(v, v)), proper);
    return {proper[0], proper[1], proper[2]};
}

double arcseconds_between(const vector3<double>& a, const vector3<double>& b) {
    // atan2 of the cross and dot products keeps precision at milliarcsecond angles, where acos of
    // a dot product near 1 would lose it.
    return std::atan2(cross(a, b).norm(), dot(a, b)) * RAD_TO_DEG * 3600;
}

TEST_F(LookAt, FromAPlanetWithAberrationOnMatchesErfa) {
    const auto planet_at = [](int i) { return [i](double t) { return planet_position(i, t); }; };
    const auto moon_at = [](double t) { return moon.position(t); };
    // The observer sits 6378 km from the planet's centre along x, so directions are taken from the
    // surface, not the centre.
    const vector3<double> ground{6378 * KM_IN_PC_EXACT, 0, 0};
    const vector3<double> on_earth = planet_position(2, jd) + ground;
    const vector3<double> on_mars = planet_position(3, jd) + ground;
    const auto geometric = [](const vector3<double>& p, const vector3<double>& from) {
        return (p - from).normalized();
    };
    const struct {
        const char* what;
        int main_mode;
        bool aberration;
        bool from_mars;
        int object;
        vector3<double> expected;
        bool shifted;  // the expected direction lies arcseconds away from the geometric one
    } rows[] = {
        {"Jupiter from the Earth", MODE_MAIN_PLANETARIUM, true, false, jupiter,
         erfa_aberrated(geometric(where_light_left(planet_at(4), on_earth), on_earth), earth_velocity), true},
        {"the Moon from the Earth", MODE_MAIN_PLANETARIUM, true, false, luna,
         erfa_aberrated(geometric(where_light_left(moon_at, on_earth), on_earth), earth_velocity), false},
        {"a star from the Earth: aberration alone", MODE_MAIN_PLANETARIUM, true, false, star,
         erfa_aberrated(geometric(star_position, on_earth), earth_velocity), true},
        {"the Earth from Mars: Mars's velocity, no light time", MODE_MAIN_PLANETARIUM, true, true, earth,
         erfa_aberrated(geometric(planet_position(2, jd), on_mars), mars_velocity), true},
        {"aberration off", MODE_MAIN_PLANETARIUM, false, false, jupiter,
         geometric(planet_position(4, jd), on_earth), false},
        {"the space view", MODE_MAIN_SPACE, true, false, jupiter, geometric(planet_position(4, jd), on_earth),
         false},
    };
    for (const auto& r : rows) {
        // Each row sets the view mode, the observer planet and the aberration switch before asking
        // for the orientation.
        mode_array[MODE_MAIN] = r.main_mode;
        mode_array[TARGET] = r.from_mars ? mars : earth;
        set_switch_bit(SWITCH_CALC_ABERRATION, r.aberration);
        const vector3<double> observer = r.from_mars ? on_mars : on_earth;
        // The look-at orientation starts from the identity quaternion; the camera looks along
        // minus its third column.
        const quaternion<double> turn = calc_look_at_orientation(observer, {1, 0, 0, 0}, r.object);
        const vector3<double> seen = -quaternion_to_matrix3(turn).column(2);
        // The result must agree with ERFA to within a milliarcsecond.
        EXPECT_LT(arcseconds_between(seen, r.expected.normalized()), 1e-3) << r.what;
        const vector3<double> plain = geometric(object_view_point(r.object), observer);
        // For shifted rows, the ERFA direction must lie over 5 arcseconds from the plain one, so
        // matching it cannot come from the geometric direction alone.
        if (r.shifted) {
            EXPECT_GT(arcseconds_between(r.expected, plain), 5) << r.what;
        }
    }
}

}  // namespace
