/*
 * Checks the precomputed sRGB encode and decode tables against the exact transfer functions at
 * every step of 1/5000. Also checks the index lookup that truncates, clamps and sends NaN to entry
 * 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gfx/srgb_tables.h"

namespace {

double srgb_encode_exact(double x) {
    // Piecewise curves: linear below the threshold, a 2.4 power law above it.
    return x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
}
double srgb_decode_exact(double x) {
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

TEST(SrgbTables, EveryEntryFollowsTheTransferFunction) {
    init_srgb_tables();
    ASSERT_TRUE(srgb_tables_ready);
    for (int i = 0; i < srgb_table_size; ++i) {
        const double x = i / 5000.0;
        ASSERT_NEAR(srgb_encode_table[i], srgb_encode_exact(x), 2e-6) << i;
        ASSERT_NEAR(srgb_decode_table[i], srgb_decode_exact(x), 2e-6) << i;
    }
    // Anchors of the standard: mid grey both ways, and the ends.
    EXPECT_NEAR(srgb_encode_table[2500], 0.7353569831, 1e-6);
    EXPECT_NEAR(srgb_decode_table[2500], 0.2140411405, 1e-6);
    EXPECT_EQ(srgb_encode_table[0], 0.0f);
    EXPECT_NEAR(srgb_encode_table[5000], 1.0f, 1e-6);
    EXPECT_NEAR(srgb_decode_table[5000], 1.0f, 1e-6);
}

TEST(SrgbTables, EncodeSwitchesFromTheLinearBranchBetweenEntries15And16) {
    init_srgb_tables();
    // Entry 15 is x = 0.003, below the 0.0031308 threshold; entry 16 is x = 0.0032, above it.
    EXPECT_FLOAT_EQ(srgb_encode_table[15], 12.92f * 0.003f);
    EXPECT_NEAR(srgb_encode_table[16], 1.055 * std::pow(0.0032, 1 / 2.4) - 0.055, 1e-6);
    EXPECT_GT(std::abs(srgb_encode_table[16] - 12.92f * 0.0032f), 1e-5f);  // not the linear value
}

TEST(SrgbTables, LookupTruncatesAndClampsEveryValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int index;
    } cases[] = {{0, 0},        {-0.5f, 0},  {-inf, 0},       {nan, 0},     {1, 5000},     {1.5f, 5000},
                 {1e30f, 5000}, {inf, 5000}, {0.9999f, 4999}, {0.5f, 2500}, {0.00019f, 0}, {0.0002f, 1}};
    // The index is the value times 5000, truncated and clamped to 0..5000: 0.9999 gives 4999.5, so
    // 4999; 0.00019 gives 0.95, so 0; NaN gives 0.
    for (const auto& c : cases) EXPECT_EQ(srgb_table_index(c.value), c.index) << c.value;
    EXPECT_EQ(srgb_encode(2.0f), srgb_encode_table[5000]);
    // NaN reads entry 0 of the decode table.
    EXPECT_EQ(srgb_decode(nan), 0.0f);
}

TEST(SrgbTables, ColourComponentsAreEncodedEachOnItsOwn) {
    float rgb[3] = {0.5f, 0, 7};
    color_linear_to_srgb(rgb);
    EXPECT_EQ(rgb[0], srgb_encode_table[2500]);
    EXPECT_EQ(rgb[1], 0.0f);
    EXPECT_EQ(rgb[2], srgb_encode_table[5000]);
}

}  // namespace
