// Warp meshes: the distortion-pixel code, the identity and projector meshes, and the seam rule.
#include <gtest/gtest.h>

#include "display/warp_mesh.h"

namespace {

// The extreme pixels bound the range: all channels 0 give u 0 and v 1, all 255 give u 1 and v 0,
// so v runs opposite to the channel values.
TEST(WarpMesh, DistortionPixelsDecodeTwelveBitsPerAxis) {
    const struct {
        unsigned char r, g, b;
        double u, v;
    } rows[] = {{0x00, 0, 0, 0, 1}, {0xFF, 255, 255, 1, 0}, {0x88, 128, 128, 0.5314, 0.4686}};
    for (const auto& row : rows) {
        double u = -1, v = -1;
        decode_distortion_pixel(row.r, row.g, row.b, u, v);
        EXPECT_NEAR(u, row.u, 1e-4);
        EXPECT_NEAR(v, row.v, 1e-4);
    }
}

// A side below 2 or above warp_mesh_max_side is refused and leaves the mesh empty.
TEST(WarpMesh, SizesBelowTwoAreRefusedAndCopiesAreDeep) {
    warp_mesh m;
    EXPECT_FALSE(m.resize(1, 30));
    EXPECT_FALSE(m.resize(30, 0));
    EXPECT_FALSE(m.resize(2, warp_mesh_max_side + 1));
    EXPECT_TRUE(m.empty());
    ASSERT_TRUE(m.resize(3, 2));
    // A null distortion map gives the identity mesh, so vertex (0, 0) has x -1; changing the copy
    // must leave the original at -1.
    m.build_from_distortion_map(nullptr);
    warp_mesh copy = m;
    copy.at(0, 0).x = 7;
    EXPECT_FLOAT_EQ(m.at(0, 0).x, -1);
    // Clear resets the column count and frees the vertex data.
    m.clear();
    EXPECT_EQ(m.cols, 0);
    EXPECT_TRUE(m.data.empty());
}

TEST(WarpMesh, TheIdentityMeshIsTheFullQuad) {
    warp_mesh m;
    ASSERT_TRUE(m.resize(2, 2));
    m.build_from_distortion_map(nullptr);
    // Vertices are stored row by row from the bottom left: x and y span -1..1 and u and v span
    // 0..1.
    const warp_vertex expected[] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(m.data[size_t(i)].x, expected[i].x);
        EXPECT_FLOAT_EQ(m.data[size_t(i)].y, expected[i].y);
        EXPECT_FLOAT_EQ(m.data[size_t(i)].u, expected[i].u);
        EXPECT_FLOAT_EQ(m.data[size_t(i)].v, expected[i].v);
    }
}

TEST(WarpMesh, ACentredDefaultProjectorGivesTheIdentityMesh) {
    warp_mesh m;
    ASSERT_TRUE(m.resize(9, 7));
    // With the default centred projector, column c and row r of a 9 x 7 mesh map to p = c / 8 and
    // q = r / 6, and positions are 2p - 1 and 2q - 1.
    calc_projector_distortion_mesh(m, dome_projector_config{}, 500);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) {
            const float p = float(c) / 8, q = float(r) / 6;
            EXPECT_NEAR(m.at(c, r).x, 2 * p - 1, 1e-5) << c << ", " << r;
            EXPECT_NEAR(m.at(c, r).y, 2 * q - 1, 1e-5) << c << ", " << r;
            EXPECT_FLOAT_EQ(m.at(c, r).u, p);
            EXPECT_FLOAT_EQ(m.at(c, r).v, q);
        }
}

TEST(WarpMesh, StripsAcrossTheSeamAreDrawnOnTheNearSide) {
    // When the first end is near +2 and the second near -2, the first is moved by -4 (1.99 to
    // -2.01) so the strip is drawn beside the second; in the other rows the first value is
    // returned as it is.
    EXPECT_FLOAT_EQ(seam_x(1.99f, -1.99f), -2.01f);
    EXPECT_FLOAT_EQ(seam_x(1.0f, -1.99f), 1.0f);
    EXPECT_FLOAT_EQ(seam_x(-1.99f, 1.99f), -1.99f);
}

}  // namespace
