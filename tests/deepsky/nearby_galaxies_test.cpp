// The nearby-galaxy catalogue read from a fixture written here, its positions against ERFA, and the
// pure parts of the drawing: the fades, the apparent-size test and the glow's line-of-sight sums.
#include "deepsky/nearby_galaxies.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "deepsky/galaxy_glow.h"
#include "deepsky/nearby_galaxy_drawing.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "gfx/ui_strings.h"
#include "script/object_table.h"
#include "support/text_stream.h"

namespace {

// Each record reads name : catalogue letter, number, ra, dec, distance, size, extra, type, bar,
// group. The first line starts with // and is a comment, not a record. Then come nine good
// galaxies, one with the catalogue letter *, and six bad lines: an unknown letter, nine or eleven
// values, a word for a number, type 300, and a distance and size of 3e38 each, whose radius by the
// formula below would be about 1.3e73. LAST comes after all of them, to show that reading goes on
// past a refused line.
constexpr const char* FIXTURE = "// name : cat, number, ra, dec, dist, size, extra, type, bar, group\n"
                                "ANDROMEDA : N, 224, 10.6847, 41.2690, 783000, 190, 3.5, 3, 0, 14\n"
                                "LMC : T, 445, 80.8938, -69.7561, 50000, 645, 0, 9, 1, 14\n"
                                "SMC : T, 58, 13.1867, -72.8286, 61000, 316, 0, 9, 0, 14\n"
                                "M87 : N, 4486, 187.7059, 12.3911, 16400000, 8.3, 0, -4, 0, 11\n"
                                "LENTICULAR : U, 100, 1, 2, 1000, 1, 0, 0, 0, 11\n"
                                "SPIRAL : P, 200, 3, 4, 1000, 1, 0, 9, 1, 0\n"
                                "IRREGULAR : N, 300, 5, 6, 1000, 1, 0, 13, 0, 0\n"
                                "PECULIAR : N, 301, 5, 6, 1000, 1, 0, 14, 0, 0\n"
                                "ELLIPTICAL : N, 302, 5, 6, 1000, 1, 0, -3, 0, 0\n"
                                "NO_CATALOGUE : *, 0, 7, 8, 2000, 2, 0, 5, 0, 0\n"
                                "UNKNOWN_LETTER : X, 1, 7, 8, 2000, 2, 0, 5, 0, 0\n"
                                "NINE_VALUES : N, 1, 7, 8, 2000, 2, 0, 5, 0\n"
                                "ELEVEN_VALUES : N, 1, 7, 8, 2000, 2, 0, 5, 0, 0, 0\n"
                                "BAD_NUMBER : N, 1, 7, eight, 2000, 2, 0, 5, 0, 0\n"
                                "TYPE_TOO_LARGE : N, 1, 7, 8, 2000, 2, 0, 300, 0, 0\n"
                                "RADIUS_TOO_LARGE : N, 1, 7, 8, 3e38, 3e38, 0, 5, 0, 0\n"
                                "LAST : T, 1, 0, 0, 3000, 1, 0, 5, 0, 0\n";

class NearbyGalaxies : public testing::Test {
  protected:
    // The copy is taken when gtest builds the fixture, before SetUp clears the settings, so
    // TearDown can put back what other tests expect.
    kvl_settings saved = global_settings;
    // The galaxy list, the scene objects and the labels are all globals that loading fills. They
    // are cleared before and after each test so no test sees another's galaxies or labels.
    void SetUp() override {
        global_settings = {};
        nearby_galaxies.clear();
        clear_scene_objects();
        labels.clear();
    }
    void TearDown() override {
        nearby_galaxies.clear();
        clear_scene_objects();
        labels.clear();
        global_settings = saved;
    }
    void load(const std::string& text) {
        text_stream in(text);
        read_nearby_galaxies(in.get());
    }
    // A linear search by name. On a miss it records a failure and returns a static default galaxy
    // instead of a dangling reference, so the test can go on and report its other checks.
    const nearby_galaxy2& named(const std::string& name) {
        for (const nearby_galaxy2& g : nearby_galaxies)
            if (g.name == name) return g;
        ADD_FAILURE() << name << " not loaded";
        static nearby_galaxy2 none;
        return none;
    }
};

// The kept names come out in file order. Every bad line is skipped on its own, and the lines
// around it still load.
TEST_F(NearbyGalaxies, FixtureKeepsTheGoodRecordsAndSkipsTheRest) {
    load(FIXTURE);
    std::vector<std::string> names;
    for (const nearby_galaxy2& g : nearby_galaxies) names.push_back(g.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"ANDROMEDA", "LMC", "SMC", "M87", "LENTICULAR", "SPIRAL", "IRREGULAR",
                                        "PECULIAR", "ELLIPTICAL", "NO_CATALOGUE", "LAST"}));
}

// The \r must not stay on the last field. If it did, group 11 and the bar flag 1 would fail to
// parse.
TEST_F(NearbyGalaxies, CrlfLinesLoadLikeLf) {
    load("A : N, 1, 7, 8, 2000, 2, 0, 5, 0, 11\r\nB : U, 2, 7, 8, 2000, 2, 0, 5, 1, 0\r\n");
    ASSERT_EQ(nearby_galaxies.size(), 2u);
    EXPECT_EQ(nearby_galaxies[0].group, 11);
    EXPECT_TRUE(nearby_galaxies[1].barred);
}

// ANDROMEDA, LMC and SMC get cells 7, 5 and 6 whatever their type. LMC has type 9, like SPIRAL,
// which gets 3. The other cells follow the type: -4 and -3 give 1, 0 gives 2, 9 gives 3, 13 gives
// 4 and 14 gives 0. M87's group 11 is VIRGO_CLUSTER_GROUP.
TEST_F(NearbyGalaxies, AtlasCellsByTypeAndTheThreeOwnCells) {
    load(FIXTURE);
    const std::pair<const char*, int> cells[] = {{"ANDROMEDA", 7}, {"LMC", 5},        {"SMC", 6},
                                                 {"M87", 1},       {"LENTICULAR", 2}, {"SPIRAL", 3},
                                                 {"IRREGULAR", 4}, {"PECULIAR", 0},   {"ELLIPTICAL", 1}};
    for (const auto& [name, cell] : cells) EXPECT_EQ(named(name).image_class, cell) << name;
    EXPECT_TRUE(named("M87").has_model);
    EXPECT_FALSE(named("ANDROMEDA").has_model);
    EXPECT_TRUE(named("SPIRAL").barred);
    EXPECT_EQ(named("M87").group, VIRGO_CLUSTER_GROUP);
    EXPECT_EQ(named("M87").hubble_type, -4);
    EXPECT_FLOAT_EQ(named("ANDROMEDA").extra, 3.5f);
}

TEST_F(NearbyGalaxies, RadiusIsHalfTheDiameterAtTheDistance) {
    load(FIXTURE);
    for (const nearby_galaxy2& g : nearby_galaxies) {
        // 0.000145444 is half an arcminute in radians, so this is the half-diameter at the
        // distance. For ANDROMEDA: 190 × 0.000145444 × 783000 ≈ 21638.
        const double expected = g.size_arcmin * 0.000145444 * g.distance;
        EXPECT_NEAR(g.radius, expected, expected * 1e-5) << g.name;
        // The galaxy's index is taken from its pointer offset in the vector. nearby_galaxy_size
        // looks the radius up by that index, and returns 0 for indexes out of range.
        EXPECT_DOUBLE_EQ(nearby_galaxy_size(int(&g - nearby_galaxies.data())), g.radius);
    }
    EXPECT_EQ(nearby_galaxy_size(-1), 0);
    EXPECT_EQ(nearby_galaxy_size(int(nearby_galaxies.size())), 0);
}

TEST_F(NearbyGalaxies, SceneObjectsAreKeyedByCatalogueLetter) {
    load(FIXTURE);
    // Each key is NBG_ followed by the catalogue of the letter (N for NGC, T for TULLY, U for UGC,
    // P for PGC) and the number. The * record gets UNDEF with 9, which is its zero-based place in
    // the loaded list, not its catalogue number 0.
    const std::pair<const char*, const char*> keys[] = {{"NBG_NGC_224", "ANDROMEDA"},
                                                        {"NBG_TULLY_445", "LMC"},
                                                        {"NBG_UGC_100", "LENTICULAR"},
                                                        {"NBG_PGC_200", "SPIRAL"},
                                                        {"NBG_UNDEF_9", "NO_CATALOGUE"}};
    for (const auto& [key, name] : keys) {
        const int object = find_object_index(key);
        ASSERT_GE(object, 0) << key;
        const kvl_object& o = scene_object(object);
        EXPECT_EQ(o.kind, OBJECT_NEARBY_GALAXY);
        ASSERT_LT(size_t(o.index), nearby_galaxies.size());
        EXPECT_EQ(nearby_galaxies[size_t(o.index)].name, name);
        // The object and the galaxy must point at each other both ways.
        EXPECT_EQ(nearby_galaxies[size_t(o.index)].object_index, object);
    }
}

TEST_F(NearbyGalaxies, PositionsAgreeWithErfa) {
    load(FIXTURE);
    // The J2000 mean obliquity, used as a rotation about x, turns the equatorial direction into
    // the ecliptic frame that the positions are checked against.
    const double eps = eraObl06(ERFA_DJ00, 0);
    for (const nearby_galaxy2& g : nearby_galaxies) {
        double p[3], r[3][3], e[3];
        eraS2c(double(g.ra) * ERFA_DD2R, double(g.dec) * ERFA_DD2R, p);
        eraIr(r);
        eraRx(eps, r);
        eraRxp(r, p, e);
        const vector3<double> q{g.position.x, g.position.y, g.position.z};
        const double n = q.norm();
        EXPECT_NEAR(n, g.distance, g.distance * 1e-6) << g.name;
        const double sep = std::hypot(q.x / n - e[0], q.y / n - e[1], q.z / n - e[2]);
        // The position's length must equal the distance within one part in a million, and its
        // direction must be within half an arcsecond of ERFA's.
        EXPECT_LT(sep * ERFA_DR2AS, 0.5) << g.name;
    }
}

TEST_F(NearbyGalaxies, MissingFileLoadsNothing) {
    // Loading from a directory that does not exist must leave the list empty without failing.
    directory_slot empty;
    set_directory(empty, testing::TempDir() + "no_such_directory/");
    load_nearby_galaxies(empty);
    EXPECT_TRUE(nearby_galaxies.empty());
}

TEST_F(NearbyGalaxies, DistanceFade) {
    // The fade is 0 at 10000, 0.5 at 20000 and 1 from 30000 up to 1e9. Past that it falls as 1e9 /
    // c: 2e9 gives 0.5 and 1e10 gives 0.1.
    const std::pair<double, double> cases[] = {{2e9, 0.5},   {1e10, 0.1}, {1e9, 1}, {30000, 1},
                                               {20000, 0.5}, {10000, 0},  {1e6, 1}};
    for (const auto& [c, fade] : cases) EXPECT_NEAR(galaxy_distance_fade(c), fade, 1e-12) << c;
}

TEST_F(NearbyGalaxies, FarLimitFadeReplacesTheDistanceFade) {
    // Up to half the limit the given fade passes through unchanged. From there a ramp takes over,
    // ignoring the 0.3 passed in: 75 of 100 gives 0.5, and the limit itself gives 0.
    EXPECT_DOUBLE_EQ(galaxy_far_fade(0.3, 40, 100), 0.3);
    EXPECT_DOUBLE_EQ(galaxy_far_fade(0.3, 50, 100), 0.3);
    EXPECT_DOUBLE_EQ(galaxy_far_fade(0.3, 75, 100), 0.5);
    EXPECT_DOUBLE_EQ(galaxy_far_fade(0.3, 100, 100), 0);
    // FarZ 2e9 at ScreenW 180: a quarter of it over 2000 at the current scale.
    EXPECT_DOUBLE_EQ(galaxy_far_limit(1), 0.25 * 2e9 / 2000);
}

TEST_F(NearbyGalaxies, ApparentSize) {
    // ScreenZ 217.3: a radius of 1 at scale 1 and eye distance 2000 x 217.3 is exactly 1.
    EXPECT_NEAR(galaxy_apparent_size(1, 1, 2000 * 217.3), 1, 1e-6);
    // At 5000 × 217.3 the size is 0.4, under the minimum, so such a galaxy counts as too small.
    EXPECT_LT(galaxy_apparent_size(1, 1, 5000 * 217.3), GALAXY_MIN_APPARENT_SIZE);
    EXPECT_TRUE(std::isinf(galaxy_apparent_size(1, 1, 0))) << "centre at the eye counts as large";
}

TEST_F(NearbyGalaxies, LabelsOnlyForNamesWithATextAndNoneTwiceAfterARebuild) {
    load(FIXTURE);
    clear_ui_strings();
    set_ui_text("ANDROMEDA", "Andromeda");
    // Two rebuilds in a row must leave only one live label per name, not two.
    rebuild_galaxy_name_labels();
    rebuild_galaxy_name_labels();
    std::vector<const kvl_label*> live;
    // Labels whose object is negative are not counted as live.
    for (const kvl_label& l : labels)
        if (l.object >= 0) live.push_back(&l);
    // The UI texts are cleared before the ASSERT. A failed ASSERT returns early, and clearing
    // first keeps the Andromeda text from leaking into other tests.
    clear_ui_strings();
    ASSERT_EQ(live.size(), 1u);
    const nearby_galaxy2& g = named("ANDROMEDA");
    EXPECT_EQ(live[0]->name, "ANDROMEDA");
    EXPECT_EQ(live[0]->owner, g.object_index);
    EXPECT_FLOAT_EQ(live[0]->offset_factor, 1.4f * g.radius);
}

TEST(GalaxyGlow, BrightnessAlongAChord) {
    // Through the centre the sum saturates at 100; a chord far from the centre is faint.
    EXPECT_FLOAT_EQ(glow_brightness({0, 0, -1}, {0, 0, 1}, 2), 100);
    // The start point lies on the unit sphere (0.9² + 0.4359² ≈ 1), and the chord runs along z to
    // z = +0.4359, passing 0.9 from the centre.
    const float edge = glow_brightness({0.9, 0, -0.4359}, {0, 0, 1}, 0.8718);
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 1);
    // A zero or negative length sums nothing.
    EXPECT_EQ(glow_brightness({0, 0, 0}, {0, 0, 1}, 0), 0);
    EXPECT_EQ(glow_brightness({0, 0, 0}, {0, 0, 1}, -1), 0);
}

TEST(GalaxyGlow, GridIsSymmetricAboutTheSightLineAndBounded) {
    // The eye distances run from far outside the galaxy, through 1, to inside it.
    for (const double eye : {20.0, 1.5, 1.0, 0.5}) {
        const double theta_max = glow_theta_max(eye);
        for (int row = 0; row <= 150; row += 15) {
            const double theta = row / 150.0 * theta_max;
            const float b0 = glow_grid_brightness(eye, theta, 0);
            for (int k = 1; k < 40; k += 7) {
                // Turning about the sight line by the third argument must not change the
                // brightness beyond 1e-3 × (1 + b0). It must also stay within 0 to 100.
                const float b = glow_grid_brightness(eye, theta, 2 * std::numbers::pi * k / 40);
                EXPECT_NEAR(b, b0, 1e-3 * (1 + b0)) << eye << " " << row << " " << k;
                EXPECT_GE(b, 0);
                EXPECT_LE(b, 100);
            }
        }
        // Looking past the limb from outside, the brightness falls off towards the rim.
        if (eye > 1.05) {
            EXPECT_GT(glow_grid_brightness(eye, 0.3 * theta_max, 0),
                      glow_grid_brightness(eye, 0.95 * theta_max, 0));
        }
    }
}

TEST(GalaxyGlow, StepsThinTheGridWhenSmall) {
    int rs = 0, cs = 0;
    // A size of 0.5 draws every row and column. At 0.05 only every fifth row and every third
    // column are drawn, and at 0.01 every tenth row with the column step still 3.
    glow_steps(0.5, rs, cs);
    EXPECT_EQ(rs, 1);
    EXPECT_EQ(cs, 1);
    glow_steps(0.05, rs, cs);
    EXPECT_EQ(rs, 5);
    EXPECT_EQ(cs, 3);
    glow_steps(0.01, rs, cs);
    EXPECT_EQ(rs, 10);
    EXPECT_EQ(cs, 3);
}

}  // namespace
