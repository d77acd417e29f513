/*
 * Checks reduced_texture_side against a table of cases: at reduction 2, side 100 gives 56, side 7
 * gives 8 and side 0 gives 4, and reductions of 1, 0 or below leave the side unchanged.
 */
#include <gtest/gtest.h>

#include "gfx/mipmaps.h"

namespace {

TEST(TextureReduction, ScaledSidesFollowTheRoundingRule) {
    const struct {
        int side, reduction, expected;
    } cases[] = {
        {100, 2, 56}, {50, 2, 32},   {1, 4, 4},     {1024, 2, 516}, {1024, 4, 260}, {1024, 16, 68},
        {7, 2, 8},    {100, 1, 100}, {100, 0, 100}, {100, -3, 100}, {0, 2, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reduced_texture_side(c.side, c.reduction), c.expected) << c.side << " / " << c.reduction;
}

}  // namespace
