// The colour of a black body against the check values published with the shared CIE 1931 table
// (its 5 nm rows integrated in double precision), and the guard for temperatures without light.
#include <gtest/gtest.h>

#include <cmath>

#include "deepsky/blackbody.h"

namespace {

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
        const vector3<float> rgb = xyz_to_linear_srgb(xyz);
        EXPECT_NEAR(rgb.x, r.rgb.x, 5e-4);
        EXPECT_NEAR(rgb.y, r.rgb.y, 5e-4);
        EXPECT_NEAR(rgb.z, r.rgb.z, 5e-4);
    }
}

TEST(Blackbody, HotterIsBluerAndTheLightlessGetWhite) {
    EXPECT_LT(blackbody_xyz(3000).z, blackbody_xyz(6000).z);
    EXPECT_LT(blackbody_xyz(6000).z, blackbody_xyz(30000).z);
    for (float t : {0.0f, -10.0f, 50.0f, std::nanf("")}) {
        SCOPED_TRACE(t);
        const vector3<float> c = blackbody_xyz(t);
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.z));
        EXPECT_EQ(c.y, 1.0f);
    }
}

}  // namespace
