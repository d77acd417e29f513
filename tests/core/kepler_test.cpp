#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/constants.h"
#include "core/kepler.h"

namespace {

constexpr double PI = std::numbers::pi;

// Residual of E - e sin E = M modulo one turn; M is reduced first, which is exact.
double kepler_residual(double E, double e, double M) {
    return std::abs(std::remainder(E - e * std::sin(E) - std::remainder(M, 2 * PI), 2 * PI));
}

// Residuals of Kepler's equation read back from the returned position, relative to max(1, |M|).
TEST(Kepler, EllipseResidualsAcrossEccentricitiesAndFarDates) {
    const double eccentricities[] = {0, 0.01, 0.2, 0.5, 0.9, 0.99, 0.999};
    const double anomalies[] = {
        -PI, -3, -1, -1e-9, 0, 1e-6, 0.5, 3.1, PI, 1000 * PI, 1000 * PI + 0.01, 1e5 + 0.3, -2.5e8, 7.7e10};
    for (double e : eccentricities)
        for (double M : anomalies) {
            const double a = 2.5;
            const vector3<double> p = solve_kepler_elliptic(a, e, M, 1e-8);
            const double E = std::atan2(p.y / (a * std::sqrt(1 - e * e)), p.x / a + e);
            EXPECT_LT(kepler_residual(E, e, M), 1e-12) << "e " << e << " M " << M;
            EXPECT_EQ(p.z, 0);
        }
}

// Every eccentricity up to 0.99999 with mean anomalies over one turn and many turns, at the step
// tolerances the callers use: the residual relative to max(1, |M|) after reduction of M.
TEST(Kepler, EccentricAnomalyConvergesEverywhereOnTheEllipse) {
    std::vector<double> eccentricities = {0.97333, 0.98684, 0.9999, 0.99999};
    for (int i = 0; i <= 90; ++i) eccentricities.push_back(0.01 * i);
    for (int i = 1; i <= 99; ++i) eccentricities.push_back(0.9 + 0.001 * i);
    std::vector<double> anomalies = {-0.246615, -0.2105, 1e-12, -1e-300, 1e4 + 0.2, -7.7e10, 3e15};
    for (int j = -1000; j <= 1000; ++j) anomalies.push_back(PI * j / 1000);
    double worst = 0;
    for (double tolerance : {1e-8, 1e-12})
        for (double e : eccentricities)
            for (double M : anomalies) {
                const double E = eccentric_anomaly(e, M, tolerance);
                const double reduced = std::remainder(M, 2 * PI);
                const double residual =
                    std::abs(E - e * std::sin(E) - reduced) / std::max(1.0, std::abs(reduced));
                worst = std::max(worst, residual);
                ASSERT_LT(residual, 1e-12) << "e " << e << " M " << M << " tolerance " << tolerance;
                ASSERT_LE(std::abs(E), PI) << "e " << e << " M " << M;
            }
    EXPECT_LT(worst, 1e-14);
}

// Near periapsis at high eccentricity, Newton's method started at E = M can leave its basin and stop
// at a wrong point (-0.7553, or 2.059 on the far side of the orbit): the root is found all the same.
TEST(Kepler, HighEccentricityNearPeriapsisFindsTheRoot) {
    struct Case {
        double e, M, E;
    } cases[] = {{0.97333, -0.246615, -1.1247}, {0.98684, -0.2105, -1.0816}};
    for (const Case& c : cases) {
        EXPECT_NEAR(eccentric_anomaly(c.e, c.M, 1e-8), c.E, 1e-4) << c.e;
        const double a = 3.1;
        const vector3<double> p = solve_kepler(a, c.e, c.M / DEG_TO_RAD, 0.01, 2451545, 2451545);
        EXPECT_NEAR(p.x, a * (std::cos(c.E) - c.e), 5e-4 * a) << c.e;
        EXPECT_NEAR(p.y, a * std::sqrt(1 - c.e * c.e) * std::sin(c.E), 5e-4 * a) << c.e;
    }
}

TEST(Kepler, FastSatelliteThousandsOfYearsFromEpochStaysOnItsOrbit) {
    // 1 turn per 1.77 days, 4000 years away: M is about 3e8 degrees.
    const double a = 0.0028, e = 0.0041, n = 203.4889, epoch = 2451545;
    for (double jd : {epoch - 1.5e6, epoch + 1.46e6 + 0.37}) {
        const vector3<double> p = solve_kepler(a, e, 10, n, epoch, jd);
        const double r = p.norm();
        EXPECT_GT(r, a * (1 - e) * (1 - 1e-12));
        EXPECT_LT(r, a * (1 + e) * (1 + 1e-12));
        const double M = ((jd - epoch) * n + 10) * PI / 180;
        const double E = std::atan2(p.y / (a * std::sqrt(1 - e * e)), p.x / a + e);
        EXPECT_LT(kepler_residual(E, e, M), 1e-12);
    }
}

TEST(Kepler, HyperbolaResidualsOnBothBranches) {
    const double eccentricities[] = {1.000001, 1.0001, 1.01, 1.5, 3, 10, 100};
    const double anomalies[] = {0, 1e-8, 0.5, -0.5, 10, -10, 1000, -1000, 1e4, -1e4, 3e7, -1e12};
    for (double e : eccentricities)
        for (double M : anomalies) {
            const double a = 1.7, scale = std::max(1.0, std::abs(M));
            const vector3<double> h = solve_kepler_hyperbolic(a, e, M);
            const double H = std::asinh(h.y / (a * std::sqrt(e * e - 1)));
            EXPECT_LT(std::abs(e * std::sinh(H) - H - M) / scale, 1e-12) << "e " << e << " M " << M;
            EXPECT_NEAR(h.x, a * (e - std::cosh(H)), 1e-12 * std::abs(h.x) + 1e-15);

            const vector3<double> r = solve_kepler_repulsive(a, -e, M);
            const double G = std::asinh(r.y / (a * std::sqrt(e * e - 1)));
            EXPECT_LT(std::abs(e * std::sinh(G) + G - M) / scale, 1e-12) << "repulsive e " << e << " M " << M;
            EXPECT_NEAR(r.x, a * (e + std::cosh(G)), 1e-12 * std::abs(r.x));
        }
}

TEST(Kepler, SpecialCases) {
    const vector3<double> periapsis = solve_kepler(2, 1.5, 0, 0.1, 100, 100);
    EXPECT_NEAR(periapsis.x, 1, 1e-15);
    EXPECT_NEAR(periapsis.y, 0, 1e-15);
    for (double e : {1.0, -1.0, -0.5}) EXPECT_EQ(solve_kepler(1, e, 30, 1, 0, 10), (vector3<double>{})) << e;

    // A circular orbit of 1 AU keeps its radius and moves at the Earth's mean speed.
    for (double jd : {0.0, 123.4, 1e6}) {
        const vector3<double> p = solve_kepler(1, 0, 0, 0.9856, 0, jd);
        EXPECT_NEAR(p.norm(), 1, 1e-14);
        EXPECT_NEAR(orbit_velocity_in_plane(p, 1, 0, 0.9856).norm(), 0.01720, 5e-6);
    }
}

TEST(Kepler, MakeOrbitElementsWrapsEllipticMeanAnomalyAndBuildsThePlane) {
    orbit_elements o;
    make_orbit_elements(o, 2451545, 1.5, 0.2, 200, 0.5, 30, 10, 60);
    EXPECT_DOUBLE_EQ(o.M0, -160);
    make_orbit_elements(o, 2451545, 1.5, 1.2, 200, 0.5, 30, 10, 60);
    EXPECT_DOUBLE_EQ(o.M0, 200);
    // The normal points to the ecliptic longitude node - 90 degrees, tilted by the inclination.
    const vector3<double> normal = o.orientation.column(2);
    const double d = DEG_TO_RAD;
    EXPECT_NEAR(normal.x, std::sin(30 * d) * std::sin(10 * d), 1e-15);
    EXPECT_NEAR(normal.y, -std::cos(30 * d) * std::sin(10 * d), 1e-15);
    EXPECT_NEAR(normal.z, std::cos(10 * d), 1e-15);
    // The periapsis lies 60 degrees past the ascending node along the orbit.
    const vector3<double> node{std::cos(30 * d), std::sin(30 * d), 0};
    EXPECT_NEAR(dot(o.orientation.column(0), node), std::cos(60 * d), 1e-15);
}

// Elements from readers and commands: a NaN or an infinity in any of them keeps the record as it was.
TEST(Kepler, NonFiniteElementsLeaveTheRecordAsItWas) {
    orbit_elements o;
    ASSERT_TRUE(make_orbit_elements(o, 2451545, 1.5, 0.2, 20, 0.5, 30, 10, 60));
    const orbit_elements before = o;
    for (int field = 0; field < 8; ++field)
        for (double bad : {double(NAN), HUGE_VAL, -HUGE_VAL}) {
            double v[8] = {2451600, 2.5, 0.3, 40, 0.6, 35, 12, 70};
            v[field] = bad;
            EXPECT_FALSE(make_orbit_elements(o, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7])) << field;
            EXPECT_EQ(o.epoch, before.epoch);
            EXPECT_EQ(o.a, before.a);
            EXPECT_EQ(o.e, before.e);
            EXPECT_EQ(o.M0, before.M0);
            EXPECT_EQ(o.n, before.n);
            EXPECT_EQ(o.orientation, before.orientation);
        }
    const double s = double(AU_IN_PC);
    EXPECT_FALSE(orbit_elements_from_state(vector3<double>{0.3, 0.9, 0.1} * s,
                                           vector3<double>{-0.015, 0.006, 0.002} * s, NAN, o));
    EXPECT_EQ(o.epoch, before.epoch);
    EXPECT_EQ(o.orientation, before.orientation);
}

TEST(Kepler, VelocityIsTheDerivativeOfPosition) {
    struct Case {
        double a, e, M0, n;
    } cases[] = {
        {1.3, 0.3, 20, 0.7}, {0.4, 0.95, -170, 4}, {2.0, 1.5, 5, 0.3}, {0.8, 6, -40, 2}, {1.1, -2.5, 12, 1}};
    for (const Case& c : cases) {
        orbit_elements o;
        make_orbit_elements(o, 0, c.a, c.e, c.M0, c.n, 80, 25, 110);
        for (double jd : {0.0, 55.3, 455.0}) {
            const double h = 1e-4;
            const vector3<double> fd =
                (orbit_position_at_time(o, jd + h) - orbit_position_at_time(o, jd - h)) / (2 * h);
            const vector3<double> v = orbit_velocity_at_time(o, jd);
            EXPECT_LT((v - fd).norm(), 1e-7 * v.norm()) << "a " << c.a << " e " << c.e << " jd " << jd;
        }
    }
}

TEST(Kepler, PointsAtAnAnomalyLieOnTheOrbit) {
    orbit_elements ellipse, hyperbola;
    make_orbit_elements(ellipse, 0, 1.7, 0.4, 0, 0.4, 50, 7, 20);
    make_orbit_elements(hyperbola, 0, 1.7, 1.4, 0, 0.4, 50, 7, 20);
    for (double E : {0.0, 0.7, 2.5, -1.9}) {
        const double M_deg = (E - 0.4 * std::sin(E)) / DEG_TO_RAD;
        const vector3<double> on_orbit = orbit_position_at_time(ellipse, M_deg / 0.4);
        EXPECT_LT((orbit_position_at_anomaly(ellipse, E) - on_orbit).norm(), 1e-12);
    }
    // A true anomaly on the hyperbola gives the radius of the conic, periapsis first.
    EXPECT_NEAR(orbit_position_at_anomaly(hyperbola, 0).norm(), 1.7 * 0.4, 1e-14);
    EXPECT_NEAR(orbit_position_at_anomaly(hyperbola, 1.0).norm(),
                1.7 * (1.4 * 1.4 - 1) / (1 + 1.4 * std::cos(1.0)), 1e-14);
}

// Conserved quantities of the two-body problem check the propagation of the osculating orbit.
struct two_body {
    double energy;
    vector3<double> momentum;
};

two_body invariants(const vector3<double>& r, const vector3<double>& v, double gm) {
    return {0.5 * v.norm2() - gm / r.norm(), cross(r, v)};
}

TEST(Kepler, StateToElementsToStateRoundTrips) {
    struct Case {
        vector3<double> r, v;  // AU, AU per day
        double mass;
    } cases[] = {
        {{0.3, 0.9, 0.1}, {-0.015, 0.006, 0.002}, 1},        // ellipse
        {{-1.2, 0.4, -0.3}, {0.01, 0.025, 0.004}, 1},        // hyperbola
        {{0.8, 0.5, 0.1}, {-0.01, 0.02, 0.003}, -1},         // repulsion
        {{5.0, -1.0, 0.2}, {0.002, 0.006, -0.0004}, 1.001},  // a mass factor
    };
    const double s = double(AU_IN_PC), epoch = 2455000.5;
    for (const Case& c : cases) {
        orbit_elements o;
        ASSERT_TRUE(orbit_elements_from_state_gm(c.r * s, c.v * s, epoch, c.mass, o));
        EXPECT_EQ(o.epoch, epoch);
        EXPECT_LT((orbit_position_at_time(o, epoch) - c.r).norm(), 1e-12 * c.r.norm());
        EXPECT_LT((orbit_velocity_at_time(o, epoch) - c.v).norm(), 1e-11 * c.v.norm());

        const double gm = c.mass * SUN_GM;
        const two_body start = invariants(c.r, c.v, gm);
        const double later = epoch + 137.25;
        const two_body end =
            invariants(orbit_position_at_time(o, later), orbit_velocity_at_time(o, later), gm);
        EXPECT_NEAR(end.energy, start.energy, 1e-11 * std::abs(start.energy)) << c.mass;
        EXPECT_LT((end.momentum - start.momentum).norm(), 1e-11 * start.momentum.norm()) << c.mass;
    }
    orbit_elements plain, with_mass;
    ASSERT_TRUE(orbit_elements_from_state(cases[0].r * s, cases[0].v * s, epoch, plain));
    ASSERT_TRUE(orbit_elements_from_state_gm(cases[0].r * s, cases[0].v * s, epoch, 1, with_mass));
    EXPECT_EQ(plain.a, with_mass.a);
    EXPECT_EQ(plain.e, with_mass.e);
}

TEST(Kepler, OsculatingOrbitOfTheCircularEarthAndDegenerateStates) {
    const double s = double(AU_IN_PC);
    orbit_elements o;
    ASSERT_TRUE(orbit_elements_from_state(vector3<double>{1, 0, 0} * s,
                                          vector3<double>{0, 0.0172020989, 0} * s, 0, o));
    EXPECT_LT(o.e, 1e-6);
    EXPECT_NEAR(o.a, 1, 1e-6);
    EXPECT_NEAR(o.n, 0.9856076686, 1e-6);

    // Radial motion or a state at the Sun defines no orbit: the record keeps what it had.
    const orbit_elements before = o;
    EXPECT_FALSE(
        orbit_elements_from_state(vector3<double>{1, 1, 0} * s, vector3<double>{0.01, 0.01, 0} * s, 5, o));
    EXPECT_FALSE(orbit_elements_from_state({}, vector3<double>{0.01, 0, 0} * s, 5, o));
    EXPECT_EQ(o.epoch, before.epoch);
    EXPECT_EQ(o.a, before.a);
    EXPECT_EQ(o.orientation, before.orientation);
}

}  // namespace
