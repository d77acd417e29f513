// The sphere grid's circles, the grids' frames against ERFA, the ground's opacity, the skyline
// crossfade and the ecliptic cross's fade.
#include "guides/coordinate_grids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/angle_units.h"
#include "core/constants.h"
#include "guides/horizon.h"
#include "guides/sphere_grid.h"
#include "support/vector_checks.h"
#include "surface/skylines.h"

namespace {

constexpr double AU = AU_IN_PC_EXACT;

vector3<double> to_double(const vector3<float>& v) {
    return {v.x, v.y, v.z};
}

double separation_deg(const vector3<double>& a, const vector3<double>& b) {
    return separation_arcsec(a, b) / 3600;
}

TEST(SphereGrid, TwelveMeridiansElevenParallels) {
    std::vector<vector3<float>> segments;
    sphere_grid_segments(kvl_draw_struct{}, matrix3<float>::identity(), segments);
    ASSERT_EQ(segments.size(), 2u * (12 * 90 + 11 * 180));
    std::set<int> parallel_latitudes, meridian_longitudes;
    for (size_t i = 0; i < segments.size(); i += 2) {
        const vector3<float>& a = segments[i];
        const vector3<float>& b = segments[i + 1];
        if (std::fabs(a.z - b.z) < 1e-6f) {
            parallel_latitudes.insert(int(std::lround(std::asin(a.z) / DEG_TO_RAD)));
        } else {
            const vector3<float>& off_pole = std::hypot(a.x, a.y) > 1e-3f ? a : b;  // a pole has no longitude
            meridian_longitudes.insert(
                int(std::lround(std::atan2(off_pole.y, off_pole.x) / DEG_TO_RAD + 360)) % 360);
        }
    }
    EXPECT_EQ(parallel_latitudes, (std::set<int>{-75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75}));
    EXPECT_EQ(meridian_longitudes.size(), 12u);
}

TEST(SphereGrid, SegmentsUnderTheGroundLeftOut) {
    kvl_draw_struct d;
    d.sky_eye_ratio = 2;
    d.sky_eye_shift = {0, 0, 1.9};  // the ground below z = 0, seen from just above it
    std::vector<vector3<float>> segments;
    sphere_grid_segments(d, matrix3<float>::identity(), segments);
    EXPECT_LT(segments.size(), 2u * (12 * 90 + 11 * 180));
    // Hidden below z = -0.42; a kept segment has an end above it and spans at most 2 degrees.
    for (const vector3<float>& v : segments) EXPECT_GT(v.z, -0.46f);
}

// The pole of the celestial grid against ERFA's IAU 1980 obliquity at J2000, which is the stored angle.
TEST(CoordinateGrids, CelestialPoleAgainstErfa) {
    EXPECT_EQ(eraObl80(2451545, 0), 0.40909280422232897);
    double r[3][3];
    eraIr(r);
    eraRx(eraObl80(2451545, 0), r);
    double pole[3] = {0, 0, 1};
    double expected[3];
    eraRxp(r, pole, expected);
    const vector3<double> grid_pole = to_double(celestial_grid_matrix() * vector3<float>{0, 0, 1});
    EXPECT_LT(separation_deg(grid_pole, to_vector(expected)), 1e-5);
}

// The galactic grid's pole and zero longitude against ERFA's galactic frame, turned to the ecliptic.
TEST(CoordinateGrids, GalacticFrameAgainstErfa) {
    double r[3][3];
    eraIr(r);
    eraRx(eraObl80(2451545, 0), r);
    const struct { double l, b; } points[] = {{0, 90}, {0, 0}, {90, 0}, {200, -30}};
    for (const auto& p : points) {
        double ra = 0, dec = 0;
        eraG2icrs(p.l * ERFA_DD2R, p.b * ERFA_DD2R, &ra, &dec);
        double eq[3], ecl[3];
        eraS2c(ra, dec, eq);
        eraRxp(r, eq, ecl);
        const vector3<float> g{float(cos_deg(p.b) * cos_deg(p.l)), float(cos_deg(p.b) * sin_deg(p.l)),
                               float(sin_deg(p.b))};
        EXPECT_LT(separation_deg(to_double(galactic_grid_matrix() * g), to_vector(ecl)), 1e-3)
            << p.l << " " << p.b;
    }
}

TEST(Ground, OpacityByViewAltitude) {
    const struct {
        double altitude_deg;
        float opacity;
    } cases[] = {{10, 1}, {0, 1}, {-2.5, 0.75f}, {-5, 0.5f}, {-10, 0.5f}, {-90, 0.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ground_opacity(float(c.altitude_deg * DEG_TO_RAD)), c.opacity, 1e-6) << c.altitude_deg;
}

TEST(Ground, SkylineCrossfadeBySunAltitude) {
    const struct {
        double sun_deg;
        float day, night;
    } cases[] = {{-5, 0.25f, 0.75f}, {0, 0.5f, 0.5f}, {10, 1, 0}, {30, 1, 0}, {-10, 0, 1}, {-40, 0, 1}};
    for (const auto& c : cases) {
        const skyline_weight w = skyline_weights(float(c.sun_deg * DEG_TO_RAD), 0.8f);
        EXPECT_NEAR(w.day, 0.8f * c.day, 1e-5) << c.sun_deg;
        EXPECT_NEAR(w.night, 0.8f * c.night, 1e-5) << c.sun_deg;
    }
}

TEST(CoordinateGrids, EclipticCrossFade) {
    EXPECT_EQ(ecliptic_cross_fade(100 * AU), 1);
    EXPECT_EQ(ecliptic_cross_fade(200 * AU), 1);
    EXPECT_NEAR(ecliptic_cross_fade(100 * AU / 0.3), 0.5f, 1e-5);
    EXPECT_EQ(ecliptic_cross_fade(1000 * AU), 0);
    EXPECT_EQ(ecliptic_cross_fade(5000 * AU), 0);
}

}  // namespace
