// The pure rules of the planet drawer: the lit sphere's level of detail, the Earth's night lights,
// the surface pointer's fade and text, and longitudes and latitudes on a turned body.
#include <gtest/gtest.h>

#include <cmath>

#include "core/matrix3.h"
#include "scene/planet_lonlat.h"
#include "solar/planet_layers.h"

namespace {

TEST(LitSphere, StepFollowsTheApparentRadius) {
    const struct {
        double radius;
        int step;
    } cases[] = {{0.04, 3}, {0.003, 45}, {0.9, 3}, {NAN, 3}, {0.0018, 60}, {0.02, 5}};
    // Larger apparent radii, and NaN, use step 3; smaller ones use coarser steps: 0.02 gives 5,
    // 0.003 gives 45, 0.0018 gives 60.
    for (const auto& c : cases) EXPECT_EQ(lit_sphere_step(c.radius), c.step) << c.radius;
}

TEST(EarthLayers, CityLightsFadeWithDistance) {
    const struct {
        double distance;
        float level;
    } cases[] = {
        {1.5, 0.3f * (1 - 0.5f / 1.7f)}, {1.0, 0.3f}, {2.7, 0}, {3.5, 0}, {0.5, 0.3f * (1 + 0.5f / 1.7f)}};
    // Distance is in body radii. The level is 0.3 at one radius and falls by 0.3/1.7 per radius to
    // 0 at 2.7 radii. Nearer than one radius it rises above 0.3 without a cap.
    for (const auto& c : cases) EXPECT_NEAR(city_lights_level(c.distance, 1), c.level, 1e-6) << c.distance;
    EXPECT_NEAR(city_lights_level(1.5 * 6378, 6378), 0.21176f, 1e-4);
    // A zero radius gives no lights rather than a division by zero.
    EXPECT_EQ(city_lights_level(1, 0), 0);
}

TEST(EarthLayers, GlintIsEncodedBelowOneAndScaledBack) {
    const vector3<float> dim = encode_glint({0.5f, 0.25f, 0});
    EXPECT_GT(dim.x, 0.5f);  // encoding brightens linear values
    EXPECT_EQ(dim.z, 0);
    const vector3<float> bright = encode_glint({4, 2, 0});
    EXPECT_NEAR(bright.x, 4, 1e-3);  // the largest component encodes to 1, times 4
    EXPECT_GT(bright.y, 2);
}

TEST(SurfacePointer, FadesInFromTwentyDegrees) {
    const struct {
        double ratio;
        float fade;
    } cases[] = {{0.35, 0},
                 {0.4, float(0.16 / std::pow(std::tan(20 * M_PI / 180), 2) - 1)},
                 {0.6, 1},
                 {1, 0},
                 {1.2, 0}};
    // The argument is the squared ratio. The fade is r²/tan²(20°) - 1, clamped to 0..1, so 0.35
    // (0.1225 < 0.1325) gives 0. The fade is 0 again from a ratio of 1.
    for (const auto& c : cases) EXPECT_NEAR(pointer_fade(c.ratio * c.ratio, 1), c.fade, 1e-6) << c.ratio;
    EXPECT_NEAR(pointer_fade(0.16, 1), 0.2076f, 1e-3);
}

TEST(SurfacePointer, TextGivesHemispheres) {
    const struct {
        double longitude, latitude;
        const char* text;
    } cases[] = {{-139.69, 35.69, "139.7W, 35.7N"},
                 {139.69, -35.69, "139.7E, 35.7S"},
                 {0, 0, "0.0E, 0.0N"},
                 {-180, -90, "180.0W, 90.0S"}};
    // Values are printed to one decimal; negative longitudes are W and negative latitudes S, while
    // zero counts as E and N.
    for (const auto& c : cases) EXPECT_EQ(pointer_text(c.longitude, c.latitude), c.text);
}

TEST(BodyLonLat, ADirectionFromALongitudeAndLatitudeGivesThemBack) {
    // On the identity frame, +y is longitude 90 and the pole is latitude 90; -x gives 180 rather
    // than -180. Vector lengths do not matter.
    EXPECT_EQ(lonlat_in_frame(matrix3<double>::identity(), {0, 1, 0}), std::make_pair(90.0, 0.0));
    EXPECT_EQ(lonlat_in_frame(matrix3<double>::identity(), {0, 0, 2}).second, 90.0);
    EXPECT_EQ(lonlat_in_frame(matrix3<double>::identity(), {-1, 0, 0}).first, 180.0);

    const matrix3<double> frame = _Rz3deg(37.0) * _Ry3deg(-23.4) * _Rz3deg(-112.0);
    const struct {
        double longitude, latitude;
    } cases[] = {{-139.69, 35.69}, {0, 0}, {179.5, -60}, {45, 89}, {-90, -45}};
    for (const auto& c : cases) {
        // Scaling by 3 checks that lonlat_in_frame uses only the direction when it gives back the
        // longitude and latitude through the turned frame.
        const vector3<double> v = direction_of_lonlat(frame, c.longitude, c.latitude) * 3.0;
        const auto [longitude, latitude] = lonlat_in_frame(frame, v);
        EXPECT_NEAR(longitude, c.longitude, 1e-9) << c.longitude;
        EXPECT_NEAR(latitude, c.latitude, 1e-9) << c.latitude;
    }
    // The body's pole is the third row of its world-to-body matrix.
    const vector3<double> pole = direction_of_lonlat(frame, 12, 90);
    EXPECT_NEAR(pole.x, frame.row(2).x, 1e-12);
    EXPECT_NEAR(pole.z, frame.row(2).z, 1e-12);
}

}  // namespace
