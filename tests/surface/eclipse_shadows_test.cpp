// Eclipse meshes and outlines for Sun-Moon-Earth alignments made up in kilometres.
#include "surface/eclipse_shadows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// All lengths are in kilometres, with the Sun at the origin and the Earth on the x axis.
const vector3<double> SUN{0, 0, 0};
constexpr double SUN_R = 696000, EARTH_R = 6371, MOON_R = 1737.4;
const vector3<double> EARTH{1.496e8, 0, 0};
const vector3<double> POLE{0, 0, 1};

struct alignment {
    vector3<double> moon;
    double moon_r = MOON_R;
};
// The Moon sits 360000 km sunward of the Earth in TOTAL and 400000 km in ANNULAR; the outline test
// expects a full umbra outline for the first and a dashed one for the second.
const alignment TOTAL{EARTH - vector3<double>{360000, 0, 0}};
const alignment ANNULAR{EARTH - vector3<double>{400000, 0, 0}};
const vector3<double> EYE = EARTH + vector3<double>{-40000, 15000, 5000};

int mesh_of(const alignment& a, std::vector<shadow_sample>& buffer, bool planetarium = false) {
    return calc_body_shadow_mesh(EARTH, EARTH_R, POLE, 0.0033528, a.moon, a.moon_r, SUN, SUN_R, EYE, 30, 30,
                                 buffer, planetarium);
}

double axis_distance(const vector3<double>& p, const alignment& a) {
    // Removing the component along the Sun–Moon axis leaves the perpendicular distance from the
    // axis; the Earth's centre, for one, lies on the axis in both alignments and gives 0.
    const vector3<double> axis = (a.moon - SUN).normalized();
    const vector3<double> v = p - SUN;
    return (v - axis * dot(v, axis)).norm();
}

TEST(EclipseMesh, AnOcculterBeyondTheTargetCastsNothing) {
    std::vector<shadow_sample> buffer;
    // A Moon on the far side of the Earth from the Sun casts no samples and leaves no triangles.
    EXPECT_EQ(mesh_of({EARTH + vector3<double>{384400, 0, 0}}, buffer), 0);
    EXPECT_TRUE(get_shadow_triangles().empty());
}

TEST(EclipseMesh, AlignedBodiesShadeFromFullAtTheAxisToNoneOutside) {
    for (const bool planetarium : {false, true}) {
        SCOPED_TRACE(planetarium);
        std::vector<shadow_sample> buffer;
        const int n = mesh_of(TOTAL, buffer, planetarium);
        ASSERT_GT(n, 0);
        const int points = int(buffer.size());
        // Every sample kept is shaded; the darkest lie at the axis, the faintest far from it.
        float darkest = 0;
        double darkest_off = 1e9, faint_off = 0;
        for (const shadow_sample& s : buffer) {
            ASSERT_TRUE(s.shade > 0 && s.shade <= 1) << s.shade;
            if (s.shade > darkest) darkest = s.shade, darkest_off = axis_distance(s.point, TOTAL);
            if (s.shade < 0.02f) faint_off = std::max(faint_off, axis_distance(s.point, TOTAL));
            if (!planetarium) {
                // Outside planetarium mode each sample must lie on the Earth's surface, within 25
                // km of its radius.
                EXPECT_NEAR((s.point - EARTH).norm(), EARTH_R, 25);
            }
        }
        EXPECT_GT(darkest, 0.999f);
        EXPECT_LT(darkest_off, 200);
        EXPECT_GT(faint_off, 2500);
        const std::vector<int32_t>& tri = get_shadow_triangles();
        // n counts triangles: three ids each, every one an index into the sample buffer.
        ASSERT_EQ(tri.size(), 3 * size_t(n));
        for (const int32_t id : tri) ASSERT_TRUE(id >= 0 && id < points) << id;
    }
}

TEST(EclipseMesh, AnOcculterLargerThanTheSunGivesFiniteShadesAndNoUmbra) {
    // An occulter twice the Sun's radius gives a shadow cone that widens away from the Sun, so no
    // umbra outline exists, yet every shade must stay finite.
    const alignment huge{TOTAL.moon, 2 * SUN_R};
    std::vector<shadow_sample> buffer;
    mesh_of(huge, buffer);
    for (const shadow_sample& s : buffer) ASSERT_TRUE(std::isfinite(s.shade));
    const shadow_cones cones = calc_shadow_cones(EARTH, EARTH_R, huge.moon, huge.moon_r, SUN, SUN_R);
    ASSERT_TRUE(cones.valid);
    static shadow_outline outline;
    EXPECT_FALSE(calc_umbra_outline(cones, EARTH, EARTH_R, POLE, 0, 1000, outline));
    calc_penumbra_outline(cones, EARTH, EARTH_R, POLE, 0, 1000, outline);
    // The outline holds samples + 1 distances, from 0 through samples inclusive.
    for (int i = 0; i <= outline.samples; ++i) ASSERT_TRUE(std::isfinite(outline.distances[size_t(i)]));
}

TEST(EclipseOutlines, SampleCountsAndTheUmbraDashedWhenItFallsShort) {
    // The cases bracket where the count changes from 500 to 1000: at a second radius of twice the
    // first, as 1999 and 2000 show for 1000.
    EXPECT_EQ(outline_samples(EARTH_R, MOON_R), 500);
    EXPECT_EQ(outline_samples(1000, 1999), 500);
    EXPECT_EQ(outline_samples(1000, 2000), 1000);
    EXPECT_EQ(outline_samples(MOON_R, EARTH_R), 1000);

    static shadow_outline outline;
    const struct {
        alignment a;
        bool dashed;
    } cases[] = {{TOTAL, false}, {ANNULAR, true}};
    for (const auto& c : cases) {
        const shadow_cones cones = calc_shadow_cones(EARTH, EARTH_R, c.a.moon, c.a.moon_r, SUN, SUN_R);
        ASSERT_TRUE(cones.valid);
        ASSERT_TRUE(calc_umbra_outline(cones, EARTH, EARTH_R, POLE, 0, 500, outline));
        EXPECT_EQ(outline.dashed, c.dashed);
        EXPECT_EQ(outline.samples, 500);
        int hits = 0;
        for (int i = 0; i <= 500; ++i) {
            const double d = outline.distances[size_t(i)];
            // The negated test also skips NaN distances, not only zero or negative ones.
            if (!(d > 0)) continue;
            ++hits;
            // The outline lies on the Earth.
            EXPECT_NEAR((outline.apex + outline.directions[size_t(i)] * d - EARTH).norm(), EARTH_R,
                        1e-6 * EARTH_R);
        }
        // In the total case all 501 directions meet the Earth; in the annular case none does and
        // the outline is dashed.
        EXPECT_EQ(hits, c.dashed ? 0 : 501);
        calc_penumbra_outline(cones, EARTH, EARTH_R, POLE, 0, 500, outline);
        EXPECT_TRUE(outline.dashed);
    }
}

TEST(ShadowPoints, IdsCountEveryPointButTheListStopsAtItsCap) {
    clear_shadow_points();
    // Ids keep counting past the cap even though the list stops growing at MAX_SHADOW_POINTS_2D.
    for (int i = 0; i < MAX_SHADOW_POINTS_2D + 5; ++i) EXPECT_EQ(add_shadow_point(float(i), float(i % 7)), i);
    EXPECT_EQ(shadow_point_list().size(), size_t(MAX_SHADOW_POINTS_2D));
    clear_shadow_points();
    add_shadow_point(0, 0);
    add_shadow_point(2, 0);
    add_shadow_point(1, 1);
    // Three points make exactly one triangle, whose ids in any order are 0, 1 and 2.
    ASSERT_EQ(triangulate_shadow_points(), 1);
    std::vector<int> ids(get_shadow_triangles().begin(), get_shadow_triangles().end());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
}

}  // namespace
