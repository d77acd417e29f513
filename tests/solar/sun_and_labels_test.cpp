// The Sun's fades and colour, the caption cross-fade of its label, its radius by ZOOM, and the
// spacecraft orientation where the Earth gives no direction.
#include <gtest/gtest.h>

#include <cmath>

#include "core/constants.h"
#include "deepsky/blackbody.h"
#include "formats/modes.h"
#include "gfx/kvl_draw_struct.h"
#include "script/mode_check.h"
#include "solar/object_label_drawing.h"
#include "solar/spacecraft_drawing.h"
#include "solar/sun_drawing.h"

namespace {

// The IEC 61966-2-1 transfer function, in double precision.
double srgb_encoded(double linear) {
    // Clamps to [0, 1] first, then takes the linear segment up to 0.0031308 and the power curve
    // above it. For example, 0.002 gives 12.92 × 0.002 = 0.02584, and 1 gives 1.055 − 0.055 = 1.
    const double c = std::clamp(linear, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

TEST(SunDrawing, ColourIsTheBlackBodyThroughTheStandardMatrix) {
    // The sRGB primaries' XYZ-to-linear matrix at full precision, not the four-decimal one.
    constexpr double m[3][3] = {{3.2404542, -1.5371385, -0.4985314},
                                {-0.9692660, 1.8760108, 0.0415560},
                                {0.0556434, -0.2040259, 1.0572252}};
    const vector3<float> xyz = blackbody_xyz(SUN_TEMPERATURE);
    const double v[3] = {xyz.x, xyz.y, xyz.z};
    const std::array<float, 3> color = calc_sun_color();
    for (int c = 0; c < 3; ++c) {
        // Each channel is one row of the matrix dotted with the black body's XYZ. That linear
        // value is then encoded and compared within 2e-3, and the channel index is printed on
        // failure.
        const double linear = m[c][0] * v[0] + m[c][1] * v[1] + m[c][2] * v[2];
        EXPECT_NEAR(color[size_t(c)], srgb_encoded(linear), 2e-3) << c;
    }
    // A warm white: red saturated, blue the weakest.
    EXPECT_FLOAT_EQ(color[0], 1.0f);
    EXPECT_GT(color[1], color[2]);
    EXPECT_GT(color[2], 0.8f);
    // The cached colour must equal the freshly computed one exactly, element by element.
    EXPECT_EQ(sun_color(), color);
}

TEST(SunDrawing, AlphaByViewScale) {
    const struct {
        float scale, alpha;
    } rows[] = {{0, 1}, {29999, 1}, {30000, 0.94f}, {250000, 0.5f}, {499999, 2e-6f}, {500000, 0}, {1e7f, 0}};
    for (const auto& r : rows) EXPECT_NEAR(sun_alpha(r.scale), r.alpha, 1e-6) << r.scale;
}

TEST(SunDrawing, GlareAlphaByDistance) {
    const struct {
        double distance;
        float alpha;
    } rows[] = {{1e-5, 1}, {400, 1}, {800, 0.5f}, {19000, 400.0f / 19000}, {20000, 0}, {30000, 0}};
    for (const auto& r : rows) EXPECT_NEAR(sun_glare_alpha(r.distance), r.alpha, 1e-6) << r.distance;
}

TEST(SunDrawing, RadiusFollowsTheZoomRowOfTheMainMode) {
    const double km = KM_IN_PC_EXACT;
    // Zoom may already be 0, and then the setter may report failure, so either outcome is
    // accepted.
    ASSERT_TRUE(set_mode_if_valid(ZOOM, 0) || get_mode(ZOOM) == 0);
    EXPECT_NEAR(get_sun_radius(MODE_MAIN_SPACE) / km, 696000, 1e-3);
    // At zoom 5 the space view scales the radius by 50 and the planetarium view by 10.
    ASSERT_TRUE(set_mode_if_valid(ZOOM, 5));
    EXPECT_NEAR(get_sun_radius(MODE_MAIN_SPACE) / km, 50 * 696000.0, 1e-2);
    EXPECT_NEAR(get_sun_radius(MODE_MAIN_PLANETARIUM) / km, 10 * 696000.0, 1e-2);
    EXPECT_NEAR(get_sun_glare_radius(MODE_MAIN_SPACE) / get_sun_radius(MODE_MAIN_SPACE), 5, 1e-6);
    kvl_draw_struct draw;
    draw.main_mode = MODE_MAIN_SPACE;
    // The Sun's display radius is 1.4 times its zoomed radius, and a star gets none.
    EXPECT_NEAR(object_display_radius(draw, kvl_object(OBJECT_SUN, 0, 0, 0)) / km, 1.4 * 50 * 696000, 1);
    EXPECT_EQ(object_display_radius(draw, kvl_object(OBJECT_STAR, 0, 0, 0)), 0);
    EXPECT_NEAR(label_magnification(draw, OBJECT_SUN, false), 50, 0);
    EXPECT_NEAR(label_magnification(draw, OBJECT_PLANET, false), 1500, 0);
    EXPECT_NEAR(label_magnification(draw, OBJECT_STAR, false), 1, 0);
    // Zoom is put back so that later tests run unzoomed.
    set_mode_if_valid(ZOOM, 0);
}

TEST(SolarSystemMarker, CaptionsCrossFadeOverFiveToTwentyParsecs) {
    const struct {
        float distance, sun, solar_system;
    } rows[] = {{0, 1, 0},  {4.99f, 1, 0},  {5, 1, 0},   {10, 0.5f, 0.5f},
                {20, 0, 1}, {20.01f, 0, 1}, {1e6f, 0, 1}};
    for (const auto& r : rows) {
        const caption_alphas a = solar_system_caption_alphas(r.distance);
        EXPECT_NEAR(a.sun, r.sun, 1e-6) << r.distance;
        EXPECT_NEAR(a.solar_system, r.solar_system, 1e-6) << r.distance;
    }
}

TEST(SpacecraftOrientation, PointsAwayFromTheEarthAndIsAlwaysARotation) {
    const vector3<double> earth{1e-5, 2e-6, 0};
    const struct {
        vector3<double> position;
        vector3<double> z;  // the expected third column; zero: the identity
    } rows[] = {
        {earth + vector3<double>{3e-7, 4e-7, 0}, {0.6, 0.8, 0}},
        {earth, {}},
        {earth + vector3<double>{0, 0, 1e-7}, {0, 0, 1}},
        {earth + vector3<double>{0, 0, -1e-7}, {0, 0, -1}},
    };
    for (const auto& r : rows) {
        const matrix3<double> m = spacecraft_orientation(r.position, earth);
        // A spacecraft sitting on the Earth has no direction to normalise, yet no NaN may appear.
        for (double e : m.m) ASSERT_TRUE(std::isfinite(e));
        if (r.z.norm() == 0) {
            EXPECT_EQ(m, matrix3<double>::identity());
            continue;
        }
        const vector3<double> x = m.column(0), y = m.column(1), z = m.column(2);
        EXPECT_NEAR((z - r.z).norm(), 0, 1e-12);
        EXPECT_NEAR(x.norm(), 1, 1e-12);
        EXPECT_NEAR(dot(x, z), 0, 1e-12);
        // z × x = y holds only for a right-handed frame, so it rules out a reflection.
        EXPECT_NEAR((cross(z, x) - y).norm(), 0, 1e-12);
    }
}

TEST(SpacecraftTrajectory, FadesWithItsApparentSize) {
    const vector3<double> c{1, 0, 0};
    EXPECT_EQ(trajectory_fade(c, {1, 5, 0}), 1.0f);  // 2 / 5 rad, above 7 degrees
    // g is 7 degrees in radians. Placing the point 2 / (g / 2) away gives an apparent size 2 /
    // distance of half that threshold, which fades to 1/16.
    const double g = 0.12217304763960307;
    EXPECT_NEAR(trajectory_fade(c, {1, 2 / (g / 2), 0}), 1.0f / 16, 1e-6);
    // Coincident points, at zero distance, keep full fade and do not divide by zero.
    EXPECT_EQ(trajectory_fade(c, c), 1.0f);
}

}  // namespace
