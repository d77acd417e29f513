#include "core/side_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/erfa_horizon.h"

namespace {

using v3 = vector3<double>;

constexpr double DEG = M_PI / 180;
constexpr v3 NORTH{0, 0, 1};

// A unit vector at ecliptic longitude and latitude, degrees.
v3 at(double longitude, double latitude) {
    return {std::cos(latitude * DEG) * std::cos(longitude * DEG),
            std::cos(latitude * DEG) * std::sin(longitude * DEG), std::sin(latitude * DEG)};
}

double angle_between(const v3& a, const v3& b) {
    return std::atan2(cross(a, b).norm(), dot(a, b)) / DEG;
}

TEST(SideView, DirectionFromTheSideTurnedAlongTheEclipticAndRaised) {
    const v3 body{10, -4, 2};
    const struct {
        const char* name;
        v3 from, sun;  // relative to the body
        side_view side;
        v3 expected;
    } cases[] = {
        {"the side facing the object", at(40, 10) * 3, at(130, 0) * 50, {}, at(40, 10)},
        {"turned part of the way to the Sun", at(0, 0), at(90, 0) * 50, {60, 0}, at(60, 0)},
        {"turned west when the Sun is west", at(0, 0), at(-90, 0) * 50, {60, 0}, at(-60, 0)},
        {"stopping at the Sun's longitude", at(0, 0), at(30, 0) * 50, {60, 0}, at(30, 0)},
        {"across longitude 180", at(170, 0), at(-150, 0) * 50, {60, 0}, at(-150, 0)},
        {"keeping the side's latitude", at(0, -5), at(90, 40) * 50, {60, 0}, at(60, -5)},
        // The great circle to the Sun would run over the south pole here.
        {"the Sun almost behind", at(0, -5), at(178, 0) * 50, {60, 0}, at(60, -5)},
        {"the Sun behind, a little west", at(0, 5), at(-179, 0) * 50, {60, 0}, at(-60, 5)},
        {"raised toward the north", at(0, 0), at(0, 0) * 50, {0, 35}, at(0, 35)},
        {"turned, then raised", at(0, 0), at(90, 0) * 50, {60, 20}, at(60, 20)},
        {"raised no further than the pole", at(0, 0), at(0, 0) * 50, {0, 120}, NORTH},
        {"from the body itself: the world's +x", {0, 0, 0}, at(0, 0) * 50, {}, at(0, 0)},
        {"the Sun at the body: no turn", at(20, 0), {0, 0, 0}, {60, 0}, at(20, 0)},
        {"the Sun over the pole: no turn", at(20, 0), NORTH * 50, {60, 0}, at(20, 0)},
        {"the side over the pole: no turn", NORTH, at(90, 0) * 50, {60, 0}, NORTH},
        {"a negative turn: none", at(0, 0), at(90, 0) * 50, {-30, 0}, at(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const v3 d = side_view_direction(body, body + c.from, body + c.sun, c.side);
        EXPECT_NEAR(d.x, c.expected.x, 1e-12);
        EXPECT_NEAR(d.y, c.expected.y, 1e-12);
        EXPECT_NEAR(d.z, c.expected.z, 1e-12);
    }
}

// The camera looks along its -z at the body from the side's direction, up toward the ecliptic's
// north, and straight down on the ecliptic with the world's +y up.
TEST(SideView, OrientationLooksAtTheBodyWithTheEclipticNorthUp) {
    const v3 body{1, 2, 3};
    for (const auto& [from, side] :
         {std::pair{at(0, 0), side_view{}}, std::pair{at(200, -30), side_view{}},
          std::pair{at(45, 0), side_view{60, 25}}, std::pair{at(-100, 10), side_view{0, 90}}}) {
        const quaternion<double> q = side_view_orientation(body, body + from, body + at(100, 0), side);
        const v3 z = q.rotate({0, 0, 1}), y = q.rotate({0, 1, 0}), x = q.rotate({1, 0, 0});
        const v3 direction = side_view_direction(body, body + from, body + at(100, 0), side);
        EXPECT_NEAR(angle_between(z, direction), 0, 1e-6);
        EXPECT_NEAR(dot(cross(x, y), z), 1, 1e-12) << "a right-handed frame";
        EXPECT_NEAR(dot(y, cross(direction, NORTH)), 0, 1e-12) << "up lies in the plane of north";
        if (side.raise >= 90)
            EXPECT_NEAR(y.y, 1, 1e-12) << "looking straight down, +y is up";
        else
            EXPECT_GT(dot(y, NORTH), 0) << "north is up";
    }
}

// The Moon's near side seen from the Earth's side, turned by up to 60 degrees, over one lunation
// from three hours after the new moon of 2026-12-09 (ERFA's Moon and Sun): the side seen is as lit
// as any direction within 60 degrees of the Earth's makes it, but for the few hundredths that only
// a turn over a pole would add near new moon, and the Moon's poles (within 1.6 degrees of the
// ecliptic's) stay near its limb.
TEST(SideView, TheMoonsNearSideIsLitAsMuchAsATurnOfSixtyDegreesAllowsOnEveryDay) {
    const double new_moon_plus_3h = 2461383.6611111;
    for (double day = 0; day < 29.6; day += 0.5) {
        SCOPED_TRACE("day " + std::to_string(day));
        v3 moon, sun;
        erfa_moon_and_sun(new_moon_plus_3h + day, moon, sun);
        const v3 d = side_view_direction(moon, {0, 0, 0}, sun, {60, 0});
        const v3 to_earth = (-moon).normalized(), to_sun = (sun - moon).normalized();
        const double best = std::max(0.0, angle_between(to_earth, to_sun) - 60);
        const double lit = (1 + std::cos(angle_between(d, to_sun) * DEG)) / 2;
        EXPECT_LE(angle_between(d, to_earth), 60.001) << "the near side stays in view";
        EXPECT_GE(lit, (1 + std::cos(best * DEG)) / 2 - 0.05) << "less lit than the best near-side view";
        EXPECT_GT(angle_between(d, NORTH), 80) << "looking down on a pole";
        EXPECT_LT(angle_between(d, NORTH), 100) << "looking up at a pole";
    }
}

}  // namespace
