// The glint's intensity law, its sampling of the view and the texture seam.
#include "surface/earth_glint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "surface/eclipse_shadows.h"

namespace {

TEST(GlintIntensity, ThresholdShininessAndRejections) {
    EXPECT_NEAR(glint_threshold(1), 0.5, 1e-12);
    for (const float bad :
         {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(glint_shininess(bad), 60) << bad;
    EXPECT_EQ(glint_shininess(12), 12);
    EXPECT_TRUE(std::isfinite(glint_threshold(glint_shininess(-1))));

    const vector3<double> up{0, 0, 1};
    const double k = 60, t0 = glint_threshold(k);
    // The mirror geometry gives 1; the night side and a far-off reflection give nothing.
    EXPECT_NEAR(glint_intensity(up, up, up, k, t0), 1, 1e-12);
    EXPECT_LT(glint_intensity(up, {0, 0, -1}, up, k, t0), 0);
    const vector3<double> n{std::sin(M_PI / 3), 0, 0.5};
    EXPECT_LT(glint_intensity(up, n, up, k, t0), 0);  // (N . H)^60 = cos(30 deg)^60 < 0.001
    // Low light is softened toward the terminator.
    const vector3<double> grazing = vector3<double>{1, 0, 0.05}.normalized();
    const vector3<double> mirror{-grazing.x, 0, grazing.z};
    EXPECT_NEAR(glint_intensity(up, grazing, mirror, 1, glint_threshold(1)), std::sqrt(grazing.z / 0.5),
                1e-9);
}

TEST(GlintSeam, LowCoordinatesJoinTheHighSide) {
    const struct {
        float in[3], out[3];
    } cases[] = {{{0.95f, 0.02f, 0.5f}, {0.95f, 1.02f, 0.5f}},
                 {{0.02f, 0.05f, 0.93f}, {1.02f, 1.05f, 0.93f}},
                 {{0.02f, 0.5f, 0.6f}, {0.02f, 0.5f, 0.6f}},
                 {{0.95f, 0.5f, 0.96f}, {0.95f, 0.5f, 0.96f}}};
    for (const auto& c : cases) {
        float u[3] = {c.in[0], c.in[1], c.in[2]};
        fix_texture_seam(u);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(u[k], c.out[k]);
    }
}

// An Earth of radius 1 ahead of the eye on a 90-degree view, lit from straight behind the eye.
glint_view view_at(double distance) {
    glint_view v;
    v.centre = {0, 0, -distance};
    v.radius = 1;
    v.to_sun = {0, 0, 1};
    v.left = v.bottom = -1;
    v.right = v.top = 1;
    v.near = 1;
    v.screen_z = 200;
    v.shininess = 60;
    return v;
}

TEST(GlintSampling, NothingForATinyEarthOrAnEyeInside) {
    EXPECT_EQ(sample_earth_glint(view_at(1.0 / 0.0049)), 0);
    EXPECT_EQ(sample_earth_glint(view_at(0.5)), 0);
    EXPECT_GT(sample_earth_glint(view_at(1.0 / 0.0051)), 0);
}

TEST(GlintSampling, SamplesStayWithinTheGridAndRings) {
    for (const double distance : {1.5, 3.0, 20.0}) {
        const int n = sample_earth_glint(view_at(distance));
        EXPECT_GT(n, 3) << distance;
        EXPECT_LE(n, 60 * 60 + 30 * 60) << distance;
        const std::vector<shadow_sample>& s = shadow_samples();
        for (int i = 0; i < n; ++i) {
            ASSERT_GE(s[size_t(i)].shade, 0.001f);
            ASSERT_GE(s[size_t(i)].u, 0);
            ASSERT_LT(s[size_t(i)].u, 1);
        }
    }
}

}  // namespace
