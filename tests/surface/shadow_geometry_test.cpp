// The covered part of a disc, the shadow cones of the Earth and the Moon, and the mirror point.
#include <gtest/gtest.h>

#include <cmath>

#include "surface/shadow_geometry.h"

namespace {

using v3 = vector3<double>;

TEST(DiscOverlap, KnownValues) {
    struct row {
        double a, b, want;
    } rows[] = {{0.5, 0, 0.25}, {2, 0.5, 1}, {1, 2.5, 0}, {0.5, 1, 0.1117}, {1, 0, 1}, {1, 1e-12, 1}};
    for (const row& r : rows) EXPECT_NEAR(disc_overlap_fraction(r.a, r.b), r.want, 1e-4) << r.a << " " << r.b;
}

TEST(DiscOverlap, AgreesWithCountingCellsOfTheDisc) {
    const int cells = 600;
    for (double a : {0.3, 0.9, 1.0, 1.4}) {
        for (double b : {0.2, 0.7, 1.1, 1.9}) {
            int inside = 0, covered = 0;
            for (int i = 0; i < cells; ++i)
                for (int j = 0; j < cells; ++j) {
                    const double x = -1 + (i + 0.5) * 2 / cells, y = -1 + (j + 0.5) * 2 / cells;
                    if (x * x + y * y > 1) continue;
                    ++inside;
                    if ((x - b) * (x - b) + y * y <= a * a) ++covered;
                }
            EXPECT_NEAR(disc_overlap_fraction(a, b), double(covered) / inside, 2e-3) << a << " " << b;
        }
    }
}

struct bodies {
    v3 sun{0, 0, 0}, earth{1.496e8, 0, 0};
    double rs = 696000, re = 6371, rm = 1737.4;
};

TEST(ShadowCones, EarthAndMoon) {
    const bodies b;
    const v3 moon_behind = b.earth + v3{384400, 0, 0}, moon_before = b.earth - v3{384400, 0, 0};
    // The Earth shadows the Moon beyond it; its umbra is about 1.38 million km long.
    const shadow_cones earth = calc_shadow_cones(moon_behind, b.rm, b.earth, b.re, b.sun, b.rs);
    ASSERT_TRUE(earth.valid);
    ASSERT_TRUE(earth.has_umbra);
    EXPECT_NEAR((earth.umbra_apex - b.earth).norm(), 1.38e6, 0.01e6);
    EXPECT_NEAR(earth.axis.x, 1, 1e-12);
    EXPECT_NEAR(dot(earth.e1, earth.axis), 0, 1e-12);
    EXPECT_NEAR(dot(cross(earth.axis, earth.e1), earth.e2), 1, 1e-12);
    // The Moon behind the Earth casts nothing on it; before it, between Sun and Earth, it does.
    EXPECT_FALSE(calc_shadow_cones(b.earth, b.re, moon_behind, b.rm, b.sun, b.rs).valid);
    EXPECT_TRUE(calc_shadow_cones(b.earth, b.re, moon_before, b.rm, b.sun, b.rs).valid);
    // A Moon well off the line misses the Earth.
    EXPECT_FALSE(calc_shadow_cones(b.earth, b.re, moon_before + v3{0, 384400, 0}, b.rm, b.sun, b.rs).valid);
}

TEST(ShadowCones, OccultersAsLargeAsTheSunStaySound) {
    const bodies b;
    const v3 near = b.earth - v3{384400, 0, 0};
    // Magnified past the Sun's size: penumbra only, no apex and no NaN.
    const shadow_cones big = calc_shadow_cones(b.earth, b.re, near, 2 * b.rs, b.sun, b.rs);
    EXPECT_TRUE(big.valid);
    EXPECT_FALSE(big.has_umbra);
    EXPECT_TRUE(std::isfinite(big.penumbra_cos));
    EXPECT_FALSE(calc_shadow_cones(b.earth, b.re, near, b.rs, b.sun, b.rs).has_umbra);
    // Touching the Sun: no shadow at all.
    EXPECT_FALSE(calc_shadow_cones(b.earth, b.re, v3{800000, 0, 0}, 200000, b.sun, b.rs).valid);
}

TEST(SpecularPoint, ObeysTheReflectionLaw) {
    const v3 c{1, 2, 3};
    const double r = 0.5;
    const v3 eye = c + v3{3, 0.5, 0}, light = c + v3{-1, 40, 7} * 1e6;  // the Sun: far off
    const v3 p = specular_point(eye, c, r, light);
    const v3 n = (p - c).normalized(), to_eye = (eye - p).normalized(), to_light = (light - p).normalized();
    EXPECT_NEAR((p - c).norm(), r, 1e-12);
    EXPECT_NEAR(dot(n, to_eye), dot(n, to_light), 2e-4);
    EXPECT_NEAR(dot(cross(to_eye, to_light), n), 0, 1e-6);  // one plane
    // Eye and light on one line through the centre: the point facing the eye.
    const v3 aligned = specular_point(c + v3{0, 0, 5}, c, r, c + v3{0, 0, 50});
    EXPECT_NEAR((aligned - (c + v3{0, 0, r})).norm(), 0, 1e-12);
}

TEST(ShadeOfPoint, CentralEclipseIsFullAndNeverNaN) {
    const v3 sun{0, 0, 0}, p{1.496e8, 0, 0};
    // A Moon of the Sun's apparent size dead centre: the concentric equal discs.
    const double d = 384400, rm = 696000 * d / 1.496e8;
    const double shade = shade_of_point(p, p - v3{d, 0, 0}, rm, sun, 696000);
    EXPECT_TRUE(std::isfinite(shade));
    EXPECT_NEAR(shade, 1, 1e-3);
}

}  // namespace
