// The sky grid the Moon's and the planets' meshes seen from the ground are built into.
#include <gtest/gtest.h>

#include "solar/sky_grid_mesh.h"

namespace {

// The strips pair each row with the next by index, so each point must sit at row * columns + column.
TEST(SkyGrid, PointsAreStoredRowByRow) {
    sky_grid_mesh grid;
    build_sky_grid(grid, 3, 4, [](int row, int column) {
        return sky_grid_point{
            {double(row), double(column), 0}, {float(column), float(row)}, float(10 * row + column)};
    });
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.columns, 4);
    ASSERT_EQ(grid.vertices.size(), 12u);
    ASSERT_EQ(grid.tex_coords.size(), 12u);
    ASSERT_EQ(grid.light.size(), 12u);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const size_t n = size_t(row * 4 + column);
            EXPECT_EQ(grid.vertices[n], (vector3<double>{double(row), double(column), 0})) << n;
            EXPECT_EQ(grid.tex_coords[n].x, float(column)) << n;
            EXPECT_EQ(grid.tex_coords[n].y, float(row)) << n;
            EXPECT_EQ(grid.light[n], float(10 * row + column)) << n;
        }
}

}  // namespace
