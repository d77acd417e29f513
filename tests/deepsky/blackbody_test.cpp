// The colour of a black body against the check values published with the shared CIE 1931 table
// (its 5 nm rows integrated in double precision), and the guard for temperatures without light.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "deepsky/blackbody.h"

namespace {

// blackbody_xyz scales its result so Y is exactly 1, which is why Y is compared for equality and
// only X and Z get a tolerance.
TEST(Blackbody, MatchesTheTablesCheckValues) {
    struct row {
        float t;
        vector3<float> xyz, rgb;
    };
    const row rows[] = {
        {5778, {0.9723f, 1, 1.0061f}, {1.1119f, 0.9755f, 0.9136f}},
        {10000, {0.9733f, 1, 1.4947f}, {0.8717f, 0.9948f, 1.4301f}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.t);
        const vector3<float> xyz = blackbody_xyz(r.t);
        EXPECT_EQ(xyz.y, 1.0f);
        EXPECT_NEAR(xyz.x, r.xyz.x, 2e-4);
        EXPECT_NEAR(xyz.z, r.xyz.z, 2e-4);
        // The sRGB values get a wider tolerance because the matrix carries the XYZ error into all
        // three channels.
        const vector3<float> rgb = xyz_to_linear_srgb(xyz);
        EXPECT_NEAR(rgb.x, r.rgb.x, 5e-4);
        EXPECT_NEAR(rgb.y, r.rgb.y, 5e-4);
        EXPECT_NEAR(rgb.z, r.rgb.z, 5e-4);
    }
}

// With Y held at 1, a hotter body has more Z, that is, more blue.
TEST(Blackbody, HotterIsBluerAndTheLightlessGetWhite) {
    EXPECT_LT(blackbody_xyz(3000).z, blackbody_xyz(6000).z);
    EXPECT_LT(blackbody_xyz(6000).z, blackbody_xyz(30000).z);
    // Temperatures with no usable light still give finite X and Z and the same Y of 1.
    for (float t : {0.0f, -10.0f, 50.0f, std::nanf("")}) {
        SCOPED_TRACE(t);
        const vector3<float> c = blackbody_xyz(t);
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.z));
        EXPECT_EQ(c.y, 1.0f);
    }
}

}  // namespace

namespace {

TEST(ColorMatching, CompiledTableEqualsThePublishedFile) {
    // KVL_FIXTURES_DIR is supplied by the build. Lines that are empty or start with '#' are
    // skipped.
    std::ifstream file(std::string(KVL_FIXTURES_DIR) + "/deepsky/cie1931_2deg_cmf_5nm.txt");
    ASSERT_TRUE(file.is_open());
    std::string line;
    int row = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        float nm = 0, x = 0, y = 0, z = 0;
        ASSERT_TRUE(in >> nm >> x >> y >> z) << line;
        // Checked before indexing, so a file with extra rows stops the test instead of reading
        // past the table.
        ASSERT_LT(row, CMF_ROWS);
        // Rows are 5 nm apart from 380 nm, and each compiled value must equal the file's value
        // exactly as a float.
        EXPECT_EQ(nm, float(380 + 5 * row));
        EXPECT_EQ(color_matching_table()[row][0], x) << nm;
        EXPECT_EQ(color_matching_table()[row][1], y) << nm;
        EXPECT_EQ(color_matching_table()[row][2], z) << nm;
        ++row;
    }
    // The file must also not have fewer rows than the table.
    EXPECT_EQ(row, CMF_ROWS);
}

// Chromaticities of the Planckian locus as published (CIE 1931 2-degree observer).
TEST(Blackbody, LiesOnThePlanckianLocus) {
    struct point {
        float t, x, y;
    };
    // The chromaticities are x = X / (X + Y + Z) and y = Y / (X + Y + Z).
    for (const point& p :
         {point{2000, 0.5267f, 0.4133f}, point{4000, 0.3805f, 0.3768f}, point{10000, 0.2807f, 0.2884f}}) {
        SCOPED_TRACE(p.t);
        const vector3<float> c = blackbody_xyz(p.t);
        EXPECT_EQ(c.y, 1.0f);
        const float sum = c.x + c.y + c.z;
        EXPECT_NEAR(c.x / sum, p.x, 0.002);
        EXPECT_NEAR(c.y / sum, p.y, 0.002);
    }
}

TEST(Blackbody, SrgbMatrixMapsD65ToWhite) {
    // The XYZ of the D65 white point must come out as (1, 1, 1) within 0.001.
    const vector3<float> rgb = xyz_to_linear_srgb({0.9505f, 1, 1.0890f});
    EXPECT_NEAR(rgb.x, 1, 0.001);
    EXPECT_NEAR(rgb.y, 1, 0.001);
    EXPECT_NEAR(rgb.z, 1, 0.001);
}

TEST(Blackbody, TooColdOrUnusableTemperaturesTakeTheFloor) {
    // 500 K is the floor: anything below it, NaN and infinity all give exactly the 500 K colour.
    const vector3<float> floor = blackbody_xyz(500);
    for (float t : {0.0f, -10.0f, 50.0f, 499.0f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(t);
        const vector3<float> c = blackbody_xyz(t);
        EXPECT_EQ(c.x, floor.x);
        EXPECT_EQ(c.z, floor.z);
    }
    EXPECT_TRUE(std::isfinite(floor.x) && std::isfinite(floor.z));
}

TEST(StarColorTable, ClassesAndBoundaries) {
    const blackbody_color_table& t = star_color_table;
    // Sixteen classes separated by fifteen boundaries.
    ASSERT_EQ(t.n, 16);
    ASSERT_EQ(t.boundaries.size(), 15u);
    EXPECT_NEAR(t.temperatures[0], 2000, 0.01);
    EXPECT_NEAR(t.temperatures[5], 5429, 1);
    EXPECT_NEAR(t.temperatures[8], 9884, 1);
    EXPECT_NEAR(t.temperatures[15], 40000, 0.1);
    struct row {
        float t;
        int c;
    };
    // A temperature exactly on a boundary goes to the class above it, so boundaries[0] is class 1
    // and boundaries[14] is 15. Anything hotter, infinity included, stays in 15.
    for (const row& r : {row{1000, 0}, row{2209, 0}, row{t.boundaries[0], 1}, row{10000, 8},
                         row{t.boundaries[14], 15}, row{36199, 15}, row{1e6f, 15}, row{INFINITY, 15}}) {
        EXPECT_EQ(temperature_class(t, r.t), r.c) << r.t;
    }
}

TEST(StarColorTable, TemperatureFromColourIndex) {
    // A B-V of 0 gives exactly 10000 K, and 0.65 gives about 5290 K.
    EXPECT_FLOAT_EQ(temperature_from_bv(0), 10000);
    EXPECT_NEAR(temperature_from_bv(0.65f), 5290, 1);
    // No positive denominator: the hottest class, never a negative temperature.
    for (float bv : {-0.73f, -0.8f, -5.0f}) {
        EXPECT_EQ(temperature_from_bv(bv), HOTTEST_STAR) << bv;
        EXPECT_EQ(temperature_class(star_color_table, temperature_from_bv(bv)), 15);
    }
}

}  // namespace

#include "deepsky/star_sprites.h"

namespace {

// One cell per class, each white at its centre; a cool class's rim is redder than a hot one's.
TEST(ColorSpriteStrip, CellsAreWhiteAtTheCentreAndTheLastEndsTheStrip) {
    image im;
    // One 128-pixel cell per class, laid side by side in a single strip.
    make_color_sprite_strip(star_color_table, im, 128, 0.35f, 4);
    ASSERT_EQ(im.width, 16 * 128);
    ASSERT_EQ(im.height, 128);
    for (int c = 0; c < 16; ++c) {
        // Pixels are 4 bytes each, stored row by row: row 64 of the strip at column c * 128 + 64
        // is the centre of cell c.
        const unsigned char* p = im.data + (64 * im.width + c * 128 + 64) * 4;
        EXPECT_EQ(p[0], 255) << c;
        EXPECT_EQ(p[1], 255) << c;
        EXPECT_EQ(p[2], 255) << c;
        EXPECT_EQ(p[3], 255) << c;
    }
    const auto rim = [&](int c, int k) { return im.data[(64 * im.width + c * 128 + 64 + 40) * 4 + k]; };
    // 40 pixels right of centre, class 1 has more red than blue, while the hottest class, 15, has
    // more blue than red.
    EXPECT_GT(rim(1, 0), rim(1, 2));
    EXPECT_GT(rim(15, 2), rim(15, 0));
}

}  // namespace
