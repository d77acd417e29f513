// The orbit curves of minor bodies and planets: ellipses from the perihelion, hyperbolas cut at
// 1000 AU, curves that follow the language's texts, and a rebuild on a second thread while another
// iterates the list (meant for the ThreadSanitizer build).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/small_body_records.h"
#include "core/space_curves.h"
#include "gfx/ui_strings.h"
#include "solar/orbit_curves.h"

namespace {

// Dividing a point's length by this converts it to AU, the unit of every a in the rows below.
const double AU = double(AU_IN_PC);

// Only a, e and type vary between test bodies; the epoch 2451545.0 and the other five values
// passed to make_orbit_elements are the same for every body.
small_object body(const std::string& key, double a, double e, int type = 0) {
    small_object s;
    s.key = key;
    s.type = type;
    make_orbit_elements(s.orbit, 2451545.0, a, e, 10, 0.1, 80, 12, 150);
    return s;
}

// The tests share global tables: small bodies, curves, UI strings and the Sun's position. Clearing
// them before and after each test keeps one test's bodies and texts out of the next.
class OrbitCurves : public testing::Test {
  protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        small_objects.clear();
        space_curves.clear();
        clear_ui_strings();
        sun_position = {};
    }
    // Fills the points of a curve owned by the small body at index without adding it to
    // space_curves. The index may lie outside the table, as the degenerate test requires.
    static space_curve curve_of(int index) {
        space_curve c;
        c.owner = kvl_object(OBJECT_SMALL_BODY, index, 0, 0);
        compute_orbit_points(c);
        return c;
    }
};

TEST_F(OrbitCurves, EllipseStartsAtPerihelionAndStaysOnTheConic) {
    struct row {
        double a, e;
    } rows[] = {{2.77, 0.0785}, {39.5, 0.25}, {17.8, 0.967}, {1.0, 0.0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.e);
        small_objects.clear();
        small_objects.append(body("B", r.a, r.e), "B");
        const space_curve c = curve_of(0);
        ASSERT_EQ(c.points.size(), 200u);
        // Point 0 lies at perihelion a(1-e) and point 100, halfway round, at aphelion a(1+e). For
        // a=2.77 and e=0.0785 these are 2.5526 and 2.9874 AU.
        EXPECT_NEAR(c.points[0].norm() / AU, r.a * (1 - r.e), 1e-9 * r.a);
        EXPECT_NEAR(c.points[100].norm() / AU, r.a * (1 + r.e), 1e-9 * r.a);
        // Every point's distances to both foci add up to 2a: the orbit matrix keeps lengths.
        const vector3<double> other_focus = c.points[100] * (2 * r.e / (1 + r.e));
        // The Sun, at the origin, is one focus. The other lies toward aphelion at 2ae, which is
        // the aphelion point scaled by 2e/(1+e). For e=0 both foci coincide at the origin.
        for (const vector3<double>& p : c.points) {
            const double sum = p.norm() + (p - other_focus).norm();
            EXPECT_NEAR(sum / AU, 2 * r.a, 1e-9 * r.a);
        }
        EXPECT_FALSE(is_open_orbit(c));
    }
}

TEST_F(OrbitCurves, HyperbolaRunsBetweenItsThousandAuPoints) {
    struct row {
        double a, e;
    } rows[] = {{1.27, 1.20}, {0.025, 3.36}, {500, 2.5}, {0.1, 1.0001}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.e);
        small_objects.clear();
        small_objects.append(body("H", r.a, r.e, 13), "H");
        const space_curve c = curve_of(0);
        ASSERT_EQ(c.points.size(), 200u);
        EXPECT_NEAR(c.points.front().norm() / AU, 1000, 1e-5);
        EXPECT_NEAR(c.points.back().norm() / AU, 1000, 1e-5);
        double nearest = 1e300;
        for (const vector3<double>& p : c.points) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            nearest = std::min(nearest, p.norm() / AU);
        }
        // No point may come nearer than the perihelion a(e-1), allowing 1e-9 relative slack; for
        // a=1.27 and e=1.2 that is 0.254 AU.
        EXPECT_GE(nearest, r.a * (r.e - 1) * (1 - 1e-9));
        EXPECT_TRUE(is_open_orbit(c));
    }
}

TEST_F(OrbitCurves, DegenerateOrbitsDrawNothing) {
    // A parabola, a hyperbola whose perihelion lies past the cut, and an index outside the table.
    small_objects.append(body("P", 3, 1.0), "P");
    // Perihelion here is 800*(2.5-1) = 1200 AU, past the 1000 AU cut, so no arc remains to draw.
    small_objects.append(body("F", 800, 2.5), "F");
    EXPECT_TRUE(curve_of(0).points.empty());
    EXPECT_TRUE(curve_of(1).points.empty());
    EXPECT_TRUE(curve_of(2).points.empty());
    EXPECT_TRUE(curve_of(-1).points.empty());
}

// The planet curve is added first, and rebuilding the small-body curves must leave it in place at
// index 0.
TEST_F(OrbitCurves, CurvesFollowTheLanguagesTextsAndKeepOtherCurves) {
    small_object dwarf = body("DP", 39.5, 0.25);
    dwarf.dwarf_planet = true;
    small_objects.append(body("ASTEROID", 2.7, 0.1), "ASTEROID");
    small_objects.append(dwarf, "DP");
    small_objects.append(body("ISO", 1.27, 1.2, 13), "ISO");
    space_curve planet;
    planet.owner = kvl_object(OBJECT_PLANET, 2, 0, 0);
    add_space_curve(planet);

    set_string_item("ASTEROID:Ceres");
    set_string_item("DP:Pluto-like");
    set_string_item("ISO:Visitor");
    build_small_object_orbits();
    // One planet curve plus one curve per small body; the colour key follows the class: a plain
    // small body, the dwarf_planet flag, and type 13.
    ASSERT_EQ(space_curves.size(), 4u);
    EXPECT_EQ(space_curves[1].color_key, "OrbitSmallObject");
    EXPECT_EQ(space_curves[2].color_key, "OrbitDwarfPlanet");
    EXPECT_EQ(space_curves[3].color_key, "OrbitInterstellarObject");

    // A language without a text for the dwarf planet.
    clear_ui_strings();
    set_string_item("ASTEROID:Ceres");
    set_string_item("ISO:Visitor");
    // Here DP has no text, so it gets no curve. The remaining curves keep their owners' indices 0
    // and 2 rather than being renumbered.
    remove_small_object_orbits();
    build_small_object_orbits();
    ASSERT_EQ(space_curves.size(), 3u);
    EXPECT_EQ(space_curves[0].owner.kind, OBJECT_PLANET);
    EXPECT_EQ(space_curves[1].owner.index, 0);
    EXPECT_EQ(space_curves[2].owner.index, 2);
}

TEST_F(OrbitCurves, MinorBodyCurvesSitAboutTheSun) {
    small_objects.append(body("B", 2.7, 0.1), "B");
    sun_position = {3e-8, -2e-8, 1e-9};
    const space_curve c = curve_of(0);
    // A small body's curve is offset by the Sun's position; a planet's curve has no offset.
    EXPECT_EQ(space_curve_offset(c), sun_position);
    space_curve planet;
    planet.owner = kvl_object(OBJECT_PLANET, 0, 0, 0);
    EXPECT_EQ(space_curve_offset(planet), vector3<double>{});
}

TEST_F(OrbitCurves, PlanetCurvesStartAtPerihelionAboutTheSun) {
    space_curve planet;
    planet.owner = kvl_object(OBJECT_PLANET, 3, 0, 0);
    add_space_curve(planet);
    const orbit_elements saved = osculating_orbits[3];
    make_orbit_elements(osculating_orbits[3], 2451545.0, 1.5237, 0.0934, 19.4, 0.524, 49.6, 1.85, 286.5);
    sun_position = {1e-8, 0, 0};
    update_orbit_curves(2451545.0);
    // The table is restored right after the update, before any ASSERT can return early and leave
    // the altered elements behind for later tests.
    osculating_orbits[3] = saved;
    ASSERT_EQ(space_curves[0].points.size(), 2000u);
    // Planet curves have 2000 points, measured from the Sun. Point 0 is perihelion,
    // 1.5237*(1-0.0934) = 1.3814 AU, and point 1000 is aphelion.
    EXPECT_NEAR((space_curves[0].points[0] - sun_position).norm() / AU, 1.5237 * (1 - 0.0934), 1e-9);
    EXPECT_NEAR((space_curves[0].points[1000] - sun_position).norm() / AU, 1.5237 * (1 + 0.0934), 1e-9);
}

// Run under -DKVL_TSAN=ON: the rebuild reallocates the list while the reader walks it.
TEST_F(OrbitCurves, RebuildOnAnotherThreadWhileTheListIsIterated) {
    for (int i = 0; i < 40; ++i) {
        const std::string key = "B" + std::to_string(i);
        small_objects.append(body(key, 2 + i * 0.1, 0.1), key);
        // Each body needs a text of its own to get a curve, so all 40 are built.
        set_string_item(key + ":" + key);
    }
    build_small_object_orbits();
    std::atomic<bool> done{false};
    std::thread rebuilder([&] {
        for (int i = 0; i < 50; ++i) {
            remove_small_object_orbits();
            build_small_object_orbits();
        }
        done = true;
    });
    while (!done) {
        // Each pass holds space_curve_lock. Every curve the reader sees must be complete with 200
        // points; a partly built curve fails the check.
        std::lock_guard lock(space_curve_lock);
        for (const space_curve& c : space_curves) EXPECT_EQ(c.points.size(), 200u);
    }
    rebuilder.join();
    // After the last rebuild there is exactly one curve per body, not leftovers from earlier
    // rounds.
    EXPECT_EQ(space_curves.size(), 40u);
}

}  // namespace
