// The scale-line objects, their labels and curves, and the points of the scale circles, with the
// radii checked against ERFA's astronomical unit and light year.
#include "solar/scale_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "core/angle_units.h"
#include "core/constants.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "scene/object_positions.h"
#include "script/object_table.h"
#include "solar/orbit_curves.h"
#include "solar/orbit_display.h"
#include "support/vector_checks.h"

namespace {

// The parsec in metres from ERFA's constants: the AU divided by one arcsecond in radians.
constexpr double PC_IN_M_ERFA = ERFA_DAU / ERFA_DAS2R;
constexpr double AU = ERFA_DAU / PC_IN_M_ERFA;
// The light year is the speed of light in m/s times a Julian year of ERFA_DJY days of 86400 s,
// expressed in parsecs.
constexpr double LY = ERFA_CMPS * ERFA_DJY * 86400 / PC_IN_M_ERFA;

class ScaleLines : public testing::Test {
  protected:
    // Scene objects, labels and curves are global, so every test starts and ends with all three
    // empty. The curve list is cleared under space_curve_lock.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        clear_scene_objects();
        labels.clear();
        const std::lock_guard lock(space_curve_lock);
        space_curves.clear();
    }
};

TEST_F(ScaleLines, ObjectsLabelsAndCurvesOfBothSets) {
    // Each call registers SCALE_LINE_COUNT objects, named by prefix plus index, each with a label
    // and a curve.
    create_scale_lines("ScaleLine", OBJECT_SCALE_LINE);
    create_scale_lines("ScaleLineG", OBJECT_GALACTIC_SCALE_LINE);
    for (int i = 0; i < SCALE_LINE_COUNT; ++i) {
        const int sun = find_object_index("ScaleLine" + std::to_string(i));
        const int centre = find_object_index("ScaleLineG" + std::to_string(i));
        ASSERT_GE(sun, 0) << i;
        ASSERT_GE(centre, 0) << i;
        EXPECT_EQ(scene_object(sun).kind, OBJECT_SCALE_LINE);
        EXPECT_EQ(scene_object(centre).kind, OBJECT_GALACTIC_SCALE_LINE);
        EXPECT_EQ(scene_object(centre).index, i);
    }
    EXPECT_EQ(find_object_index("ScaleLine21"), -1);
    // Two sets of 21 give 42 labels and 42 curves. The galactic set's entries start at index 21.
    ASSERT_EQ(labels.size(), 42u);
    EXPECT_EQ(labels[0].name, "SCL_1AU");
    EXPECT_EQ(labels[0].color_key, "ScaleText");
    EXPECT_EQ(labels[21].name, "SCL_1AU");  // registered twice; the name index keeps the later one
    EXPECT_EQ(find_object_index("LABEL_SCL_1AU"), labels[21].object);
    ASSERT_EQ(space_curves.size(), 42u);
    EXPECT_EQ(space_curves[0].color_key, "Scale");
    EXPECT_TRUE(space_curves[0].points.empty());
    // The orbit-curve pass gives both sets their circles.
    update_orbit_curves(2451545.0);
    EXPECT_EQ(space_curves[0].points.size(), size_t(SCALE_CIRCLE_POINTS));
    EXPECT_EQ(space_curves[41].points.size(), size_t(SCALE_CIRCLE_POINTS));

    // The first Sun-centred line's object sits on its 1 AU circle at 230 degrees in the ecliptic
    // plane.
    const vector3<double> p = get_object_position(scene_object(find_object_index("ScaleLine0")));
    const double r = AU_IN_PC_EXACT;
    EXPECT_NEAR(p.x, r * cos_deg(230), 1e-15);
    EXPECT_NEAR(p.y, r * sin_deg(230), 1e-15);
    EXPECT_EQ(p.z, 0);
}

TEST_F(ScaleLines, RadiiAgainstErfa) {
    const double expected[SCALE_LINE_COUNT] = {
        1 * AU,   10 * AU,  100 * AU, 1000 * AU, 1e4 * AU, 1 * LY,    3 * LY,
        10 * LY,  30 * LY,  100 * LY, 300 * LY,  1e3 * LY, 3e3 * LY,  1e4 * LY,
        1e5 * LY, 1e6 * LY, 1e7 * LY, 1e8 * LY,  1e9 * LY, 1e10 * LY, 1.38e10 * LY};
    // Radii are compared as ratios because they span from 1 AU to 1.38e10 light years.
    for (int i = 0; i < SCALE_LINE_COUNT; ++i)
        EXPECT_NEAR(scale_line_entry(i).radius / expected[i], 1, 1e-9) << i;
    scale_line_row row;
    // Anchor rows exist only for indices 0 to 20. Row 20 sits at 300 degrees in the galactic
    // plane.
    EXPECT_FALSE(scale_line_anchor_row(21, row));
    EXPECT_FALSE(scale_line_anchor_row(-1, row));
    ASSERT_TRUE(scale_line_anchor_row(20, row));
    EXPECT_EQ(row.angle, 300);
    EXPECT_EQ(row.frame_flag, SCALE_PLANE_GALACTIC);
}

TEST_F(ScaleLines, CirclePoints) {
    space_curve sun;
    sun.owner = kvl_object(OBJECT_SCALE_LINE, 9, 0, 0);  // 100 ly, galactic plane about the Sun
    sun.points.assign(3, {});
    // The three stale points are replaced by exactly the 200 asked for.
    scale_circle_points(sun, 200, false);
    ASSERT_EQ(sun.points.size(), 200u);
    const double r = scale_line_entry(9).radius;
    EXPECT_NEAR(sun.points[0].norm(), r, r * 1e-8);  // the frame matrix is orthonormal to float precision
    const vector3<double> galactic_start = MAT_GAL_TO_ECL * vector3<double>{r, 0, 0};
    EXPECT_NEAR((sun.points[0] - galactic_start).norm(), 0, r * 1e-12);
    // Point k lies at k × 360 / 200 degrees, so the last, 199, is at 358.2. Galactic-plane points
    // are turned onto ecliptic axes by MAT_GAL_TO_ECL.
    const vector3<double> last = MAT_GAL_TO_ECL * vector3<double>{r * cos_deg(358.2), r * sin_deg(358.2), 0};
    EXPECT_NEAR((sun.points[199] - last).norm(), 0, r * 1e-12);

    space_curve ecliptic;
    ecliptic.owner = kvl_object(OBJECT_SCALE_LINE, 2, 0, 0);
    scale_circle_points(ecliptic, 200, false);
    for (const vector3<double>& q : ecliptic.points) EXPECT_EQ(q.z, 0);

    space_curve around_centre;
    around_centre.owner = kvl_object(OBJECT_GALACTIC_SCALE_LINE, 2, 0, 0);  // always the galactic plane
    scale_circle_points(around_centre, 200, true);
    // The galactic plane is tilted to the ecliptic, so a quarter of the way round, z is well away
    // from 0.
    EXPECT_GT(std::fabs(around_centre.points[50].z), 1e-6 * scale_line_entry(2).radius);

    space_curve outside;
    outside.owner = kvl_object(OBJECT_SCALE_LINE, 21, 0, 0);
    outside.points.assign(3, {});
    // An index past the last line leaves the curve with no points.
    scale_circle_points(outside, 200, false);
    EXPECT_TRUE(outside.points.empty());
}

// The curve drawer's fade of a circle by the view scale s: f x g, visible once s passes the radius,
// gone beyond 70 radii; the galactic-centre set stays hidden while the target is in the solar system.
TEST_F(ScaleLines, FadeByViewScale) {
    space_curve sun, centre;
    sun.owner = kvl_object(OBJECT_SCALE_LINE, 0, 0, 0);  // 1 AU
    centre.owner = kvl_object(OBJECT_GALACTIC_SCALE_LINE, 0, 0, 0);
    const struct {
        double scale_au;
        float fade;
    } cases[] = {{0.5, 0}, {1, 0}, {3, 0.5f}, {5, 1}, {10, 1}, {14, 1}, {42, 0.5f}, {70, 0}, {100, 0}};
    kvl_draw_struct view;
    for (const auto& c : cases) {
        view.view_scale = c.scale_au * AU_IN_PC_EXACT;
        EXPECT_NEAR(calc_orbit_fade(view, sun), c.fade, 1e-5) << c.scale_au;
        // With this default view, the galactic-centre set gives 0 at every scale.
        EXPECT_EQ(calc_orbit_fade(view, centre), 0) << c.scale_au;
    }
}

}  // namespace
