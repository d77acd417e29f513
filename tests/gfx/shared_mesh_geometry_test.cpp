/*
 * Checks the sphere and ring band meshes built for triangle strips with 16-bit indices. The tests
 * cover vertex counts per level, placement on the unit sphere and on flat rings, texture
 * coordinates, strip index layout, outward winding, and the refusal of sizes whose vertices would
 * not fit. Both meshes are grids stored row by row. Strip r pairs row r with row r + 1,
 * alternating between them so that one strip spans two indices per column.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gfx/shared_mesh_geometry.h"

namespace {

vector3<float> triangle_normal(const std::vector<vector3<float>>& p, int a, int b, int c) {
    // Cross product of the two edges from a; its direction follows the winding a, b, c.
    return cross(p[b] - p[a], p[c] - p[a]);
}

TEST(SphereGeometry, EveryLevelHasItsCountsAndStripLayout) {
    // Each level halves the points per side, from 256 down to 8.
    const int expected_n[SPHERE_MESH_LEVELS] = {256, 128, 64, 32, 16, 8};
    for (int level = 0; level < SPHERE_MESH_LEVELS; ++level) {
        SCOPED_TRACE(level);
        const int n = expected_n[level];
        ASSERT_EQ(sphere_mesh_points(level), n);
        const sphere_geometry mesh = make_sphere_geometry(n);
        ASSERT_EQ(mesh.positions.size(), std::size_t(n * n));
        ASSERT_EQ(mesh.tex_coords.size(), std::size_t(n * n));
        // There are n - 1 strips with two indices per column: for n = 8 that is 7 × 16 = 112.
        ASSERT_EQ(mesh.indices.size(), std::size_t((n - 1) * 2 * n));
        EXPECT_EQ(*std::max_element(mesh.indices.begin(), mesh.indices.end()), n * n - 1);
        // Strip r pairs row r with row r + 1, column by column.
        const int r = n / 2;
        const std::uint16_t* strip = &mesh.indices[std::size_t(2 * n * r)];
        EXPECT_EQ(strip[0], r * n);
        EXPECT_EQ(strip[1], (r + 1) * n);
        EXPECT_EQ(strip[2 * n - 2], r * n + n - 1);
        EXPECT_EQ(strip[2 * n - 1], (r + 1) * n + n - 1);
    }
}

TEST(SphereGeometry, LargestSphereReachesTheLastSixteenBitIndex) {
    const sphere_geometry mesh = make_sphere_geometry(256);
    EXPECT_EQ(mesh.positions.size(), 65536u);
    // 256 × 256 = 65536 vertices, so the last index is 65535, the largest a std::uint16_t holds.
    EXPECT_EQ(mesh.indices.back(), 65535);
}

TEST(SphereGeometry, UnitSphereFromNorthPoleWithTextureCorners) {
    const int n = 16;
    const sphere_geometry mesh = make_sphere_geometry(n);
    for (const vector3<float>& p : mesh.positions) ASSERT_NEAR(p.norm(), 1.0f, 1e-6f);
    // The pole row is exactly on the axis, so the planet source takes its pole tangent there.
    for (int c = 0; c < n; ++c) {
        EXPECT_EQ(mesh.positions[c].x, 0.0f);
        EXPECT_EQ(mesh.positions[c].y, 0.0f);
        EXPECT_EQ(mesh.positions[c].z, 1.0f);
    }
    EXPECT_NEAR(mesh.positions[n * n - 1].z, -1.0f, 1e-6f);
    // Longitude grows toward +y from the +x axis.
    EXPECT_GT(mesh.positions[5 * n + 3].x, 0.0f);
    EXPECT_GT(mesh.positions[5 * n + 3].y, 0.0f);
    // Texture v runs from 1 on the pole row to 0 on the last row, and u runs from 0 to 1 along a
    // row.
    EXPECT_EQ(mesh.tex_coords[0], (vector2<float>{0, 1}));
    EXPECT_EQ(mesh.tex_coords[n - 1], (vector2<float>{1, 1}));
    EXPECT_EQ(mesh.tex_coords[n * n - 1], (vector2<float>{1, 0}));
    // The seam column meets the first one.
    EXPECT_NEAR(mesh.positions[5 * n + n - 1].x, mesh.positions[5 * n].x, 1e-6f);
    EXPECT_NEAR(mesh.positions[5 * n + n - 1].y, mesh.positions[5 * n].y, 1e-6f);
}

TEST(SphereGeometry, StripTrianglesFaceOutward) {
    const int n = 32;
    const sphere_geometry mesh = make_sphere_geometry(n);
    // Triangle k of a strip is (k, k+1, k+2) with the order flipped on odd k.
    for (int r = 1; r < n - 2; r += 7) {
        const std::uint16_t* strip = &mesh.indices[std::size_t(2 * n * r)];
        for (int k = 0; k + 2 < 2 * n; k += 9) {
            const int a = strip[k], b = k % 2 ? strip[k + 2] : strip[k + 1],
                      c = k % 2 ? strip[k + 1] : strip[k + 2];
            const vector3<float> centre = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
            // For a sphere centred at the origin the centroid points outward, so a positive dot
            // product means the triangle faces out.
            EXPECT_GT(dot(triangle_normal(mesh.positions, a, b, c), centre), 0.0f)
                << "row " << r << " k " << k;
        }
    }
}

TEST(SphereGeometry, SizesOutsideSixteenBitsGiveNoMesh) {
    // Sizes of 1 or less give no mesh, and 257 would need 66049 vertices, past the 16-bit range.
    for (int n : {-1, 0, 1, 257, 1024}) {
        const sphere_geometry mesh = make_sphere_geometry(n);
        EXPECT_TRUE(mesh.positions.empty() && mesh.indices.empty()) << n;
    }
}

TEST(RingBandGeometry, ThirtyClosedRingsFromInnerToOuterEdge) {
    const ring_band_geometry band = make_ring_band_geometry(RING_INNER_RADIUS, RING_OUTER_RADIUS);
    // Each ring has 181 points, 180 steps plus a closing point over the first; 29 strips join the
    // 30 rings, with 2 × 181 = 362 indices each.
    ASSERT_EQ(band.positions.size(), std::size_t(30 * 181));
    ASSERT_EQ(band.tex_coords.size(), std::size_t(30 * 181));
    ASSERT_EQ(band.indices.size(), std::size_t(29 * 362));
    EXPECT_EQ(*std::max_element(band.indices.begin(), band.indices.end()), 30 * 181 - 1);
    for (int i = 0; i < RING_BAND_RINGS; ++i) {
        SCOPED_TRACE(i);
        const float t = i / 29.0f;
        // The radius grows linearly with the ring number, and the ring's single texture coordinate
        // is that same fraction t.
        const float rho = 1.2363f + (2.3294f - 1.2363f) * t;
        const vector3<float>* ring = &band.positions[std::size_t(181 * i)];
        for (int k = 0; k < 181; k += 15) {
            EXPECT_NEAR(ring[k].norm(), rho, 2e-6f);
            EXPECT_EQ(ring[k].z, 0.0f);
            EXPECT_FLOAT_EQ(band.tex_coords[std::size_t(181 * i + k)], t);
        }
        // Point k lies at angle 2π k / 180, so k = 90 is at π, on the negative x axis.
        EXPECT_NEAR(ring[90].x, -rho, 2e-6f);  // half way round
        // The closing point sits on the first, up to the rounding of 2 pi.
        EXPECT_NEAR(ring[180].x, ring[0].x, 1e-6f);
        EXPECT_NEAR(ring[180].y, ring[0].y, 1e-6f);
    }
    EXPECT_EQ(band.tex_coords.front(), 0.0f);
    EXPECT_EQ(band.tex_coords.back(), 1.0f);
    // Strip i pairs ring i with ring i + 1, so the last pair closes the band.
    const std::uint16_t* strip = &band.indices[std::size_t(362 * 28)];
    EXPECT_EQ(strip[0], 181 * 28);
    EXPECT_EQ(strip[1], 181 * 29);
    EXPECT_EQ(strip[360], 181 * 28 + 180);
    EXPECT_EQ(strip[361], 181 * 29 + 180);
}

}  // namespace
