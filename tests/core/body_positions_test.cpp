/*
 * Checks the planet and satellite position code against ERFA and against hand-built inputs. The
 * mean-element planets are held to the tables' accuracy, and their velocities to the derivative of
 * position. One test walks the source order: a loaded trajectory first, then the CF96 ephemeris
 * within its dates, then the mean elements. Light time, aberration and osculating orbit points
 * follow, and satellites come last: their reference frames, precession, the Moon's share of the
 * barycentre offset and light-time positions. The fixture replaces solar_body_services and empties
 * the planet, satellite, Sun and ephemeris globals before and after each test, and Satellites adds
 * a rotation entry for Mars on top.
 */
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/body_services.h"
#include "core/cf96_ephemeris.h"
#include "core/constants.h"
#include "core/emb_series.h"
#include "core/moon_series.h"
#include "core/planet_mean_elements.h"
#include "core/planet_records.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "core/seam.h"
#include "support/planet_records.h"
#include "support/record_table_guard.h"
#include "support/vector_checks.h"

namespace {

const double AU = double(AU_IN_PC);

// ERFA's rotation from the J2000 equator to the ecliptic of obliquity eps (radians).
vector3<double> equator_to_ecliptic(const vector3<double>& v, double eps) {
    // Starts from the identity and rotates about x by eps, then applies the matrix to the vector.
    double r[3][3], in[3] = {v.x, v.y, v.z}, out[3];
    eraIr(r);
    eraRx(eps, r);
    eraRxp(r, in, out);
    return to_vector(out);
}

// Heliocentric eraPlan94 (body index i is its planet i + 1) on our ecliptic axes.
vector3<double> erfa_planet_ecliptic(int i, double jd) {
    double pv[2][3];
    // The date is passed as (jd, 0). pv[0] is the heliocentric position in AU on the J2000
    // equator, and 84381.448 arcseconds is the J2000 obliquity.
    eraPlan94(jd, 0, i + 1, pv);
    return equator_to_ecliptic(to_vector(pv[0]), 84381.448 / ERFA_DR2AS);
}

// Bodies not loaded: no trajectory.
body_services no_bodies() {
    // Only trajectory_point is set. It refuses every body, so position lookups fall through to the
    // other sources.
    return {.trajectory_point = [](int, double, vector3<double>&) { return false; }};
}

// Resets what the position code reads from elsewhere.
// With no planet record there is no rotation entry, and with no satellite record no satellite.
struct BodyPositions : ::testing::Test {
    seam_guard<body_services> bodies{solar_body_services};
    planet_records_guard planet_records;
    record_table_guard<vector_map<satellite>> satellite_records{satellites};

    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Run in both SetUp and TearDown, so no test sees or leaves trajectories, planets, satellites,
    // a Sun offset or a loaded ephemeris.
    static void reset() {
        solar_body_services = no_bodies();
        planets.clear();
        satellites.clear();
        sun_position = {};
        cf96 = {};
    }
};

TEST_F(BodyPositions, MeanElementsFollowErfaWithinTheTablesAccuracy) {
    struct Span {
        double first, last, tolerance_deg;
    } spans[] = {
        {2378495.0, 2469807.5, 0.2},  // table 1, 1800-2050
        {2086308.0, 2378494.5, 0.5},  // table 2, 1000-1800: its quoted accuracy, worst for Saturn
        {2469808.0, 2816787.5, 0.5},  // table 2, 2050-3000
    };
    // A 23.7-day step samples each planet at many orbital phases. Only indices 0 to 7 are checked
    // because eraPlan94 covers eight planets. The radius must agree within 2%.
    for (const Span& s : spans)
        for (double jd = s.first; jd <= s.last; jd += 23.7)
            for (int i = 0; i < 8; ++i) {
                const vector3<double> ours = planet_position_mean_elements(i, jd).position;
                EXPECT_LT(separation_arcsec(ours, erfa_planet_ecliptic(i, jd)), s.tolerance_deg * 3600)
                    << i << " " << jd;
                EXPECT_NEAR(ours.norm(), erfa_planet_ecliptic(i, jd).norm(), 0.02 * ours.norm())
                    << i << " " << jd;
            }
}

TEST_F(BodyPositions, MeanElementVelocityIsTheDerivativeOfPosition) {
    // The elements' own rates and the planets' masses make up the small remainder.
    for (int i = 0; i < 9; ++i)
        for (double jd : {2378600.5, 2451668.4, 2460000.5, 1500000.5, 2700000.5}) {
            // A central difference over ±0.01 day must match the returned velocity within 0.1% of
            // the speed. This includes index 8 and dates far outside the first table.
            const double after = jd + 0.01, before = jd - 0.01;
            const vector3<double> fd = (planet_position_mean_elements(i, after).position -
                                        planet_position_mean_elements(i, before).position) /
                                       (after - before);
            const vector3<double> v = planet_position_mean_elements(i, jd).velocity;
            EXPECT_LT((v - fd).norm(), 1e-3 * v.norm()) << i << " " << jd;
        }
}

TEST_F(BodyPositions, MeanElementsOutsideTheirRange) {
    // Indices outside 0 to 8 give zero position and velocity.
    for (int i : {-1, 9, 100}) {
        const position_velocity pv = planet_position_mean_elements(i, 2451545);
        EXPECT_EQ(pv.position, (vector3<double>{}));
        EXPECT_EQ(pv.velocity, (vector3<double>{}));
    }
    // Before 3000 BC the orbit keeps its size from JD 625295.0 (vis-viva gives a from a state).
    for (int i : {0, 4, 8}) {
        const double k2 = 0.0172020989 * 0.0172020989;
        const position_velocity far = planet_position_mean_elements(i, 400000.5);
        // Vis-viva with the Gaussian constant squared: a = 1 / (2/r − v²/k²), with r in AU and v
        // in AU per day.
        const double a = 1 / (2 / far.position.norm() - far.velocity.norm2() / k2);
        const planet_mean_elements& row = planet_elements_3000bc_3000ad[i];
        // The expected size is the table's value plus its rate times the centuries from J2000 to
        // JD 625295.0.
        EXPECT_NEAR(a, row.value[0] + row.rate[0] * (625295.0 - 2451545) / 36525, 1e-9 * a) << i;
        // The longitudes keep moving: two dates a Mercury year apart differ.
        EXPECT_GT((planet_position_mean_elements(i, 300000.5).position - far.position).norm(), 1e-3) << i;
    }
}

// A trajectory slot for body 5 covering JD 2450000 .. 2450100 that answers a marker point.
constexpr double TRAJECTORY_LAST = 2450100;
const vector3<double> MARKER{1, 2, 3};

// Answers only body 5, and only from JD 2450000 to 2450100 inclusive, so one step past the end
// must fall through.
bool saturn_trajectory(int body, double jd, vector3<double>& point) {
    if (body != 5 || jd < 2450000 || jd > TRAJECTORY_LAST) return false;
    point = MARKER;
    return true;
}

// A loaded ephemeris of count bodies each fixed at (1, 1, 1) AU, equatorial.
void load_constant_ephemeris(int count) {
    // Each body has one block, a constant polynomial term per coordinate and no periodic terms, so
    // every date gives the same point.
    cf96.loaded = true;
    cf96.bodies.assign(count, CF96_planet{});
    for (CF96_planet& body : cf96.bodies) {
        body.dt = 1000;
        body.block_count = 1;
        body.counts = {0};
        body.frequencies = {{}};
        CF96_block block;
        for (int c = 0; c < 3; ++c) {
            block.polynomial[c] = {1e10};
            block.cosines[c] = block.sines[c] = {{}};
        }
        body.blocks = {block};
    }
}

TEST_F(BodyPositions, SourceSelection) {
    sun_position = {1e-4, -2e-4, 3e-5};
    solar_body_services.trajectory_point = saturn_trajectory;
    load_constant_ephemeris(9);
    // The ephemeris point is equatorial and heliocentric, so it is rotated to the ecliptic and
    // offset by the Sun. The mean-element path is offset the same way.
    const vector3<double> cf96_point =
        sun_position + equator_to_ecliptic({1, 1, 1}, 84381.448 / ERFA_DR2AS) * AU;
    auto mean = [](int i, double jd) {
        return sun_position + planet_position_mean_elements(i, jd).position * AU;
    };

    struct Case {
        int body;
        double jd;
        vector3<double> expected;
    } cases[] = {
        {5, TRAJECTORY_LAST, MARKER},              // the trajectory as it is, no Sun added
        {5, TRAJECTORY_LAST + 0.001, cf96_point},  // past its end: the next source
        {3, 2415020.4, mean(3, 2415020.4)},        // just before 1900
        {3, CF96_FIRST_JD, cf96_point},
        {3, CF96_LAST_JD, cf96_point},
        {3, CF96_LAST_JD + 0.1, mean(3, CF96_LAST_JD + 0.1)},
        {2, 2451545, sun_position + emb_position_series(2451545) * AU},  // never the ephemeris
        {9, 2451545, sun_position},
    };
    for (const Case& c : cases)
        EXPECT_LT((planet_position(c.body, c.jd) - c.expected).norm(), 1e-17) << c.body << " " << c.jd;

    // Without the ephemeris, or for a body it does not hold, the mean elements serve.
    load_constant_ephemeris(4);
    EXPECT_EQ(planet_position(3, 2451545), cf96_point);
    EXPECT_EQ(planet_position(4, 2451545), mean(4, 2451545));
    cf96 = {};
    EXPECT_EQ(planet_position(3, 2451545), mean(3, 2451545));
    // Mars never comes closer than about 1.38 AU to the Sun, so this holds for any true
    // mean-element position.
    EXPECT_GT((planet_position(3, 2451545) - sun_position).norm(), 1.3 * AU);
}

// Records each date the trajectory is asked for, so the light-time iteration can be counted.
std::vector<double> asked_times;

bool fixed_body(int, double jd, vector3<double>& point) {
    asked_times.push_back(jd);
    point = {AU, 0, 0};
    return true;
}

TEST_F(BodyPositions, LightTimeAtOneAstronomicalUnit) {
    solar_body_services.trajectory_point = fixed_body;
    asked_times.clear();
    const double jd = 2460000.5;
    // The observer is at the origin and the body a fixed 1 AU away. There are three lookups: the
    // first at jd, and the last at jd minus 499.0048 s, which is 0.005776 days. The trajectory
    // point itself is returned unchanged.
    EXPECT_EQ(planet_position_light_time(4, jd, {}), (vector3<double>{AU, 0, 0}));
    ASSERT_EQ(asked_times.size(), 3u);
    EXPECT_EQ(asked_times[0], jd);
    EXPECT_NEAR(jd - asked_times.back(), ERFA_AULT / 86400, 1e-9);
    EXPECT_NEAR(jd - asked_times.back(), 0.005776, 1e-6);
    // light_time takes a distance in scene units and returns days. AU_IN_M / PC_IN_M is one AU in
    // those units.
    EXPECT_NEAR(light_time(AU_IN_M / PC_IN_M), 499.0047838061 / 86400, 1e-9 / 86400);
}

TEST_F(BodyPositions, AberrationAgainstErfa) {
    // beta is in units of c for eraAb, and apply_aberration takes the same velocity in parsecs per
    // day.
    const double to_scene_per_day = ERFA_CMPS * 86400 / PC_IN_M;  // units of c to parsecs per day
    const vector3<double> directions[] = {{1, 0, 0}, {0.3, -0.8, 0.52}, {-0.6, 0.1, -0.79}, {0, 0, -1}};
    const vector3<double> velocities[] = {{1e-4, 0, 0}, {-3e-5, 9.1e-5, 4e-5}, {0.05, -0.2, 0.1}, {0, 0, 0}};
    for (vector3<double> u : directions) {
        u = u.normalized();
        for (const vector3<double>& beta : velocities) {
            double pnat[3] = {u.x, u.y, u.z}, v[3] = {beta.x, beta.y, beta.z}, ppr[3];
            // A solar distance of 1e300 removes ERFA's light deflection, leaving pure aberration
            // with the Lorentz factor sqrt(1 − beta²).
            eraAb(pnat, v, 1e300, std::sqrt(1 - beta.norm2()), ppr);  // no solar deflection
            const vector3<double> ours = apply_aberration(u, beta * to_scene_per_day);
            EXPECT_LT((ours - to_vector(ppr)).norm(), 1e-12) << u.x << " " << beta.x;
        }
    }
    const vector3<double> u{0, 0.6, 0.8};
    // A zero velocity returns the direction exactly, and a velocity along the direction leaves it
    // unchanged to 1e-15.
    EXPECT_EQ(apply_aberration(u, {}), u);
    const vector3<double> along = apply_aberration(u, u * (1e-4 * to_scene_per_day));
    EXPECT_LT((along - u).norm(), 1e-15);
}

TEST_F(BodyPositions, OsculatingOrbitPoints) {
    sun_position = {5e-5, 0, 0};
    // With a = 1.5 and e = 0.1, mean anomaly 0 gives perihelion 1.35 AU and pi gives aphelion 1.65
    // AU along x, both offset by the Sun.
    make_orbit_elements(osculating_orbits[3], 2451545, 1.5, 0.1, 0, 0.5, 0, 0, 0);
    EXPECT_LT((planet_orbit_point(3, 0) - (sun_position + vector3<double>{1.35 * AU, 0, 0})).norm(), 1e-18);
    EXPECT_LT((planet_orbit_point(3, M_PI) - (sun_position + vector3<double>{-1.65 * AU, 0, 0})).norm(),
              1e-18);
    // Indices outside the table return the Sun's position.
    EXPECT_EQ(planet_orbit_point(9, 1), sun_position);
    EXPECT_EQ(planet_orbit_point(-1, 1), sun_position);
    // The fixture's reset does not cover osculating_orbits, so the test clears its own entry.
    osculating_orbits[3] = {};
}

// A small satellite table in the records the position code reads.
void set_satellites(const std::vector<satellite_orbit>& orbits) {
    satellites.clear();
    for (const satellite_orbit& orbit : orbits) {
        satellite record;
        // Copies only the orbit part into the record. The keys SAT_0, SAT_1 follow table position.
        static_cast<satellite_orbit&>(record) = orbit;
        satellites.append(record, "SAT_" + std::to_string(satellites.size()));
    }
}

// Mars' pole (IAU 2009) on the J2000 ecliptic at JD, by ERFA's rotations.
vector3<double> mars_pole_direction(double jd) {
    // T is Julian centuries from J2000. The pole's right ascension and declination drift linearly
    // in T.
    const double T = (jd - 2451545) / 36525;
    double equatorial[3];
    eraS2c((317.68143 - 0.1061 * T) * DEG_TO_RAD, (52.8865 - 0.0609 * T) * DEG_TO_RAD, equatorial);
    return equator_to_ecliptic(to_vector(equatorial), 84381.448 / ERFA_DR2AS);
}

int mars_rotation_entry = -1;

// Inclination 0 keeps the orbit in the frame's reference plane, whatever the node and periapsis
// angles.
satellite_orbit planar_satellite(int frame_type) {
    return {.planet_index = 3,
            .frame_type = frame_type,
            .epoch = 2451545,
            .a = 9376,
            .e = 0.0151,
            .periapsis = 150,
            .mean_anomaly = 92,
            .inclination = 0,
            .node = 164,
            .mean_motion = 1128.8445,
            .periapsis_period = 1.13,
            .node_period = 2.26,
            .pole_ra = 317.671,
            .pole_dec = 52.893,
            .orbit_matrix = matrix3<double>::identity(),
            .distance_scale = 1,
            .current_position = {}};
}

struct Satellites : BodyPositions {
    void SetUp() override {
        BodyPositions::SetUp();
        // Mars' rotation entry, keyed P_MARS, is linked from planet record 3, which the equatorial
        // frame reads.
        mars_rotation_entry = append_body_rotation(ROTATION_PLANET, 3, "P_MARS");
        planets.assign(4, planet{});
        planets[3].rotation = mars_rotation_entry;
    }
    void TearDown() override {
        // The rotation tables are emptied before the base reset, so no entry outlives the planet
        // records.
        body_rotations.clear();
        body_rotation_keys.clear();
        BodyPositions::TearDown();
    }
};

// An orbit of inclination 0 lies in its reference plane whatever the node and periapsis do.
TEST_F(Satellites, FrameTypesPlaceTheOrbitInItsReferencePlane) {
    const vector3<double> ecliptic_pole{0, 0, 1};
    double laplace[3];
    eraS2c(317.671 * DEG_TO_RAD, 52.893 * DEG_TO_RAD, laplace);
    const vector3<double> laplace_pole =
        equator_to_ecliptic(to_vector(laplace), ECLIPTIC_OBLIQUITY_DEG * DEG_TO_RAD);
    struct Case {
        int frame_type;
        vector3<double> pole;  // zero: Mars' equator of the date
    } cases[] = {{ORBIT_ECLIPTIC, ecliptic_pole},
                 {ORBIT_LAPLACE, laplace_pole},
                 {ORBIT_EQUATORIAL, {}},
                 {ORBIT_ICRF, laplace_pole},
                 {7, ecliptic_pole}};
    for (Case c : cases) {
        set_satellites({planar_satellite(c.frame_type)});
        for (double jd : {2451545.0, 2451545.3, 2455000.7, 2488000.5}) {
            // The equatorial pole moves with the date, so it is recomputed per date. Mars'
            // rotation is brought to that date before the satellites are updated.
            if (c.frame_type == ORBIT_EQUATORIAL) c.pole = mars_pole_direction(jd);
            update_body_rotation(mars_rotation_entry, jd);
            update_satellites(jd);
            const satellite_orbit& s = satellites[0];
            const vector3<double> r = s.current_position - planet_position(3, jd);
            EXPECT_LT(std::abs(dot(r.normalized(), c.pole)), 1e-12) << c.frame_type << " " << jd;
            // The distance must stay within a(1 ± 0.0152), just over e = 0.0151.
            EXPECT_NEAR(r.norm() / double(KM_TO_PC), 9376, 9376 * 0.0152) << c.frame_type;
            // The orbit matrix's third column is the orbit normal, which must equal the frame's
            // pole. Frame type 7 falls back to the ecliptic.
            EXPECT_LT((s.orbit_matrix.column(2) - c.pole).norm(), 1e-12) << c.frame_type;
        }
    }
}

TEST_F(Satellites, PrecessionTurnsNodeAndPeriapsis) {
    satellite_orbit s = planar_satellite(ORBIT_ECLIPTIC);
    s.inclination = 20;
    // Periods of 2 and a shift of 2 × 365.25 days give a whole turn, so the orientation returns to
    // its epoch value. Periods of 0 freeze it, and the ORBIT_MOON frame is always the identity.
    s.node_period = s.periapsis_period = 2;
    const matrix3<double> at_epoch = s.orientation(s.epoch);
    const matrix3<double> after_turn = s.orientation(s.epoch + 2 * 365.25);
    const matrix3<double> half_turn = s.orientation(s.epoch + 365.25);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(after_turn.m[i], at_epoch.m[i], 1e-12);
    // Half a turn of the node flips the normal's ecliptic longitude.
    EXPECT_NEAR(half_turn.column(2).x, -at_epoch.column(2).x, 1e-12);
    EXPECT_NEAR(half_turn.column(2).y, -at_epoch.column(2).y, 1e-12);

    s.node_period = s.periapsis_period = 0;
    EXPECT_EQ(s.orientation(s.epoch + 1000), s.orientation(s.epoch - 50));
    EXPECT_EQ(planar_satellite(ORBIT_MOON).orientation(2451545.5), matrix3<double>::identity());
}

TEST_F(Satellites, TheMoonTakesItsShareOfTheBarycentreOffset) {
    satellite_orbit moon;
    moon.planet_index = 2;
    moon.frame_type = ORBIT_MOON;
    set_satellites({moon});
    const double jd = 2460000.5;
    update_satellites(jd);
    const vector3<double> from_barycentre = satellites[0].current_position - planet_position(2, jd);
    // ERFA's geocentric Moon, of which the barycentre takes 1 / (1 + 81.30057).
    double pv[2][3];
    eraMoon98(jd, 0, pv);
    const vector3<double> expected =
        equator_to_ecliptic(to_vector(pv[0]), 84381.412 / ERFA_DR2AS) * (AU * 81.30057 / 82.30057);
    EXPECT_LT((from_barycentre - expected).norm(), 20 * double(KM_TO_PC));
    EXPECT_LT(separation_arcsec(from_barycentre, expected), 25);

    // relative_position scales moon_position_ecliptic by distance_scale kilometres.
    satellites[0].distance_scale = 10;
    EXPECT_LT(
        (satellites[0].relative_position(jd) - moon_position_ecliptic(jd) * (10 * double(KM_TO_PC))).norm(),
        1e-20);
}

TEST_F(Satellites, TableAccessAndLightTime) {
    set_satellites({planar_satellite(ORBIT_ECLIPTIC), planar_satellite(ORBIT_LAPLACE)});
    // Indices 2 and -1 fall outside the two-entry table. Only index 1 is checked for the write,
    // and an out-of-range apparent position is zero.
    set_satellite_position(1, {4, 5, 6});
    set_satellite_position(2, {7, 7, 7});
    set_satellite_position(-1, {7, 7, 7});
    EXPECT_EQ(satellites[1].current_position, (vector3<double>{4, 5, 6}));
    EXPECT_EQ(satellite_apparent_position(2, 2451545, {}), (vector3<double>{}));

    const double jd = 2451545.25;
    update_satellites(jd);
    const vector3<double> observer = planet_position(2, jd);
    const vector3<double> seen = satellite_apparent_position(0, jd, observer);
    // The returned point is where the satellite was when the light left it.
    double t = jd;
    // Eight passes of t = jd − light time converge to the emission date, to which the returned
    // point must match within 1e-16.
    for (int pass = 0; pass < 8; ++pass) t = jd - light_time((satellites[0].position(t) - observer).norm());
    EXPECT_LT((seen - satellites[0].position(t)).norm(), 1e-16);
    EXPECT_GT((seen - satellites[0].position(jd)).norm(), 1e-10);  // Mars moves 3000 km in that time

    // An empty table gives a zero apparent position, and updating an empty table runs without
    // entries.
    satellites.clear();
    EXPECT_EQ(satellite_apparent_position(0, jd, observer), (vector3<double>{}));
    update_satellites(jd);
}

}  // namespace
