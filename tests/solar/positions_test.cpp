// The position update over the Sun, the planets and the fixture's satellites, run through the time
// changes of the core: its 0.01 s rule, the Earth and Moon about their barycentre against ERFA, the
// light-time Moon, Pluto's system with and without its trajectory, the orbits without "cf96.dat", and
// the ZOOM magnification of the Moon's distance.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/body_services.h"
#include "core/cf96_ephemeris.h"
#include "core/constants.h"
#include "core/current_time.h"
#include "core/moon_series.h"
#include "core/moon_short_series.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "core/seam.h"
#include "core/small_body_records.h"
#include "core/space_curves.h"
#include "core/time_scales.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "gfx/label.h"
#include "platform/task_queue.h"
#include "script/object_table.h"
#include "solar/landing_positions.h"
#include "solar/orbit_curves.h"
#include "solar/planet_orbits.h"
#include "solar/planet_trajectories.h"
#include "solar/satellites.h"
#include "solar/small_objects.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"
#include "solar/view_target_tracking.h"
#include "solar/zoom_mode.h"
#include "support/fixture_solar_system.h"
#include "support/loaded_bodies.h"
#include "support/vector_checks.h"

namespace {

constexpr double MU = 0.012150584133256915;  // the Moon's share of the Earth-Moon mass
constexpr double CHARON_SHARE = 0.10854227721697601;
constexpr double SECOND = 1.0 / 86400;
const double KM = double(KM_TO_PC);
const double AU = double(AU_IN_PC);

class Positions : public testing::Test {
  protected:
    seam_guard<body_services> services{solar_body_services};
    seam_guard<time_change_services> time_changes{time_change_calls};
    int saved_zoom = get_mode(ZOOM), saved_main = get_mode(MODE_MAIN);

    void SetUp() override {
        clear();
        ASSERT_TRUE(load_fixture_solar_system());
    }
    void TearDown() override {
        mode_array[ZOOM].store(saved_zoom);
        mode_array[MODE_MAIN].store(saved_main);
        take_zoom_change();
        clear();
    }
    static void clear() {
        clear_loaded_satellites();
        for (kvl_trajectory& t : planet_trajectories) t = {};
        sun_trajectory = {};
        cf96 = {};
        sun_position = {};
        for (vector3<double>& p : planet_positions) p = {};
        planet_refresh = {};
        rotation_refresh = {};
        small_objects.clear();
    }
    static const satellite& sat(const char* key) { return satellites[find_satellite_index(key)]; }
};

// ERFA's heliocentric Earth on our ecliptic axes (the IAU 1976 obliquity), AU.
vector3<double> erfa_earth_au(double jd) {
    double pvh[2][3], pvb[2][3], r[3][3], ecliptic[3];
    eraEpv00(jd, 0, pvh, pvb);
    eraIr(r);
    eraRx(84381.448 / ERFA_DR2AS, r);
    eraRxp(r, pvh[0], ecliptic);
    return {ecliptic[0], ecliptic[1], ecliptic[2]};
}

TEST_F(Positions, PlanetsWaitForAHundredthOfASecondWhileLaterStepsRunEveryTime) {
    const double jd = 2460000.5;
    small_object body;
    ASSERT_TRUE(make_orbit_elements(body.orbit, jd, 2.5, 0.1, 0, 0.25, 0, 0, 0));
    small_objects.append(body, "MINOR");
    set_current_jd(jd);
    EXPECT_EQ(planet_position_jd, jd);
    const vector3<double> mars = planet_positions[3], moon = satellites[0].current_position;
    const matrix3<double> mars_frame = get_rotation_matrix(planets[3].rotation, true);
    const vector3<double> minor = small_body_position_au(0);
    EXPECT_GT(minor.norm(), 2);

    set_pending_jd(jd + 0.005 * SECOND);
    ASSERT_TRUE(update_positions_if_time_changed());
    EXPECT_NE(small_body_position_au(0), minor);
    EXPECT_EQ(planet_positions[3], mars);
    EXPECT_EQ(satellites[0].current_position, moon);
    EXPECT_EQ(get_rotation_matrix(planets[3].rotation, true), mars_frame);
    EXPECT_EQ(planet_position_jd, jd);

    set_pending_jd(jd + 0.011 * SECOND);
    ASSERT_TRUE(update_positions_if_time_changed());
    EXPECT_NE(planet_positions[3], mars);
    EXPECT_NE(satellites[0].current_position, moon);
    EXPECT_NE(get_rotation_matrix(planets[3].rotation, true), mars_frame);
    EXPECT_EQ(planet_position_jd, jd + 0.011 * SECOND);

    // The first update after start-up evaluates whatever the date.
    planet_refresh = {.first_evaluation = true, .last_jd = jd};
    planet_positions[3] = {};
    update_solar_system_positions(jd, false);
    EXPECT_EQ(planet_positions[3], mars);
}

// The Moon stays where its orbit puts it; the Earth is placed so that the barycentre stays where the
// series has it and the two are the lunar series' distance apart.
TEST_F(Positions, EarthAndMoonAboutTheirBarycentreAgainstErfa) {
    for (double jd = 2415100.5; jd < 2488000; jd += 1733.37) {
        update_solar_system_positions(jd, true);
        const vector3<double> earth = planet_positions[2], moon = satellites[0].current_position;
        const vector3<double> barycentre = planet_position(2, jd);
        EXPECT_NEAR((moon - earth).norm() / KM, moon_position_ecliptic(jd).norm(), 1e-6) << jd;
        EXPECT_LT((earth * (1 - MU) + moon * MU - barycentre).norm() / KM, 1e-6) << jd;

        const vector3<double> expected = erfa_moon_ecliptic_km(jd);
        EXPECT_LT(separation_arcsec(moon - earth, expected), 25) << jd;
        EXPECT_NEAR((moon - earth).norm() / KM, expected.norm(), 20) << jd;
        EXPECT_LT(separation_arcsec((earth - sun_position) / AU, erfa_earth_au(jd)), 1) << jd;
    }
}

// The Moon seen from the Earth is the geometric Moon where it was one light time earlier.
TEST_F(Positions, TheLightTimeMoonIsTheGeometricOneALightTimeEarlier) {
    const double jd = 2451545.3, step = 60 * SECOND;
    update_solar_system_positions(jd + step, true);
    const vector3<double> ahead = satellites[0].current_position;
    update_solar_system_positions(jd - step, true);
    const vector3<double> behind = satellites[0].current_position;
    update_solar_system_positions(jd, true);
    const vector3<double> moon = satellites[0].current_position, earth = planet_positions[2];
    const vector3<double> velocity = (ahead - behind) / (2 * step);
    const double delay = light_time((moon - earth).norm());
    const vector3<double> seen = satellite_apparent_position(0, jd, earth);
    EXPECT_LT((seen - (moon - velocity * delay)).norm() / KM, 0.01);
    EXPECT_GT((seen - moon).norm() / KM, 20) << "the Moon moves some 30 km in that time";
}

// Charon's distance from Pluto is its orbit's whether Pluto's trajectory (the system's barycentre)
// is loaded or not, and the small moons circle the barycentre in both cases.
TEST_F(Positions, PlutoAndCharonAreAsFarApartWithOrWithoutPlutosTrajectory) {
    const double jd = 2455000.5;
    const satellite& charon = sat("SAT_P_CHARON");
    const satellite& nix = sat("SAT_P_NIX");
    update_solar_system_positions(jd, true);
    const vector3<double> pluto = planet_positions[8], separation = charon.current_position - pluto;
    EXPECT_NEAR(separation.norm(), charon.relative_position(jd).norm(), 1e-9 * separation.norm());
    EXPECT_LT((nix.current_position - (pluto + separation * CHARON_SHARE) - nix.relative_position(jd)).norm(),
              1e-3 * KM);

    // A trajectory that holds the barycentre still over a week.
    const vector3<double> barycentre = pluto + separation * CHARON_SHARE;
    trajectory_segment segment;
    for (int i = 0; i < 4; ++i) {
        segment.t[i] = jd - 3 + 2 * i;
        segment.x[i] = barycentre.x, segment.y[i] = barycentre.y, segment.z[i] = barycentre.z;
    }
    kvl_trajectory& trajectory = planet_trajectories[8];
    trajectory.segments = {segment};
    resample_trajectory(trajectory, 100);
    trajectory.loaded = true;
    solar_body_services.trajectory_point = planet_trajectory_point;

    update_solar_system_positions(jd, true);
    const vector3<double> pluto_2 = planet_positions[8], charon_2 = charon.current_position;
    EXPECT_NEAR((charon_2 - pluto_2).norm(), separation.norm(), 1e-9 * separation.norm());
    EXPECT_LT((pluto_2 * (1 - CHARON_SHARE) + charon_2 * CHARON_SHARE - barycentre).norm(), 1e-3 * KM);
    EXPECT_LT((nix.current_position - barycentre - nix.relative_position(jd)).norm(), 1e-3 * KM);
}

// Heliocentric velocity from ERFA's planetary theory on our ecliptic axes, AU per day.
vector3<double> erfa_planet_velocity(int i, double jd) {
    double pv[2][3], r[3][3], ecliptic[3];
    eraPlan94(jd, 0, i + 1, pv);
    eraIr(r);
    eraRx(84381.448 / ERFA_DR2AS, r);
    eraRxp(r, pv[1], ecliptic);
    return {ecliptic[0], ecliptic[1], ecliptic[2]};
}

// Without the ephemeris file every body keeps its mean-element orbit inside 1900-2100 and moves with
// the velocity of its mean elements: no zero velocity, no degenerate orbit.
TEST_F(Positions, WithoutTheEphemerisFileOrbitsAndVelocitiesStaySound) {
    orbit_elements loaded[9];
    std::copy(std::begin(osculating_orbits), std::end(osculating_orbits), loaded);
    for (double jd : {2415020.5, 2440000.5, 2451545.0, 2487980.5}) {
        update_solar_system_positions(jd, true);
        for (int i = 0; i < 9; ++i) {
            const orbit_elements& orbit = osculating_orbits[i];
            EXPECT_EQ(orbit.e, loaded[i].e) << i;
            EXPECT_EQ(orbit.orientation, loaded[i].orientation) << i;
            EXPECT_TRUE(std::isfinite(orbit.position.norm()) && orbit.position.norm() > 0) << i;
            EXPECT_TRUE(std::isfinite(orbit.velocity.norm()) && orbit.velocity.norm() > 0) << i;
            if (i == 8) continue;  // ERFA has no Pluto
            const vector3<double> expected = erfa_planet_velocity(i, jd);
            EXPECT_LT((planet_velocities[i] / AU - expected).norm(), 0.02 * expected.norm())
                << i << " " << jd;
        }
    }
}

// ZOOM_3 puts the Moon 25 times as far from the Earth in the space view, and its ring with it; in
// the planetarium the factor is 1, and no other satellite is moved out.
TEST_F(Positions, TheZoomModeMagnifiesTheMoonsDistanceInTheSpaceView) {
    const double jd = 2458000.5;
    init_satellite_orbits();
    set_current_jd(jd);
    const double lunar = moon_position_ecliptic(jd).norm();
    const double ring_lunar = moon_position_short_series(jd_tt_to_ut(jd)).norm();
    const vector3<double> ganymede_offset = sat("SAT_J_GANUMEDE").current_position - planet_positions[4];
    struct Case {
        int main_mode, zoom;
        double factor;
    } cases[] = {{MODE_MAIN_SPACE, 3, 25},
                 {MODE_MAIN_SPACE, 5, 70},
                 {MODE_MAIN_PLANETARIUM, 3, 1},
                 {MODE_MAIN_SPACE, 0, 1}};
    for (Case c : cases) {
        mode_array[MODE_MAIN].store(c.main_mode);
        mode_array[ZOOM].store(c.zoom);
        apply_zoom_mode();
        ASSERT_TRUE(update_positions_if_time_changed());
        const vector3<double> earth = planet_positions[2], moon = satellites[0].current_position;
        EXPECT_NEAR((moon - earth).norm() / KM, c.factor * lunar, 1e-6 * lunar) << c.zoom;
        EXPECT_LT((earth * (1 - MU) + moon * MU - planet_position(2, jd)).norm() / KM, 1e-6) << c.zoom;
        // The ring's point at the angle pi is the Moon at the date itself.
        const vector3<double> ring_now = space_curves[0].points[SATELLITE_ORBIT_POINTS / 2];
        EXPECT_NEAR((ring_now - earth).norm() / KM, c.factor * ring_lunar, 1e-6 * ring_lunar) << c.zoom;
        EXPECT_EQ(sat("SAT_J_GANUMEDE").distance_scale, 1);
        EXPECT_LT((sat("SAT_J_GANUMEDE").current_position - planet_positions[4] - ganymede_offset).norm(),
                  1e-9 * KM);
    }
}

// Landing puts the Moon at its true distance at once and taking off back at the ZOOM row's; asked
// for on another thread, both wait for the main thread, which alone moves the bodies.
TEST_F(Positions, LandingAndTakeOffMoveTheMoonOnTheMainThread) {
    const double jd = 2458000.5;
    init_satellite_orbits();
    set_current_jd(jd);
    mode_array[MODE_MAIN].store(MODE_MAIN_SPACE);
    mode_array[ZOOM].store(3);
    apply_zoom_mode();
    ASSERT_TRUE(update_positions_if_time_changed());
    const double lunar = moon_position_ecliptic(jd).norm();
    const auto moon_distance = [] {
        return (satellites[0].current_position - planet_positions[2]).norm() / KM;
    };
    ASSERT_NEAR(moon_distance(), 25 * lunar, 1e-6 * lunar);

    mode_array[MODE_MAIN].store(MODE_MAIN_PLANETARIUM);
    std::thread timer([] {
        set_satellite_distance_factors(true);
        bring_positions_up_to_date();
    });
    timer.join();
    EXPECT_NEAR(moon_distance(), 25 * lunar, 1e-6 * lunar);
    EXPECT_EQ(run_main_thread_tasks(), 2);
    EXPECT_NEAR(moon_distance(), lunar, 1e-6 * lunar);

    mode_array[MODE_MAIN].store(MODE_MAIN_SPACE);
    set_satellite_distance_factors(false);
    bring_positions_up_to_date();
    EXPECT_NEAR(moon_distance(), 25 * lunar, 1e-6 * lunar);
    EXPECT_EQ(sat("SAT_J_GANUMEDE").distance_scale, 1);
}

}  // namespace
