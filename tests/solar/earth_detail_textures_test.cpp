// The detail images of the Earth's topography grid: texture windows from the image sizes and corners,
// against the published table of window values.
#include <gtest/gtest.h>

#include "solar/earth_detail_textures.h"

namespace {

// u_start, du, v_start, dv of each window as the published table gives them.
struct published_window {
    float u_start, du, v_start, dv;
} const published[3] = {
    {0.00062942505f, 0.044444446f, 0.99932724f, 0.044444446f},
    {0.0023437738f, 0.17777778f, 0.9932289f, 0.35555556f},
    {0.00034713745f, 0.17777778f, 0.9998698f, 0.08888889f},
};

TEST(EarthDetailTextures, WindowsFollowFromImageSizesAndCorners) {
    for (int i = 0; i < 3; ++i) {
        const earth_detail_window& w = earth_detail_windows[size_t(i)];
        const texture_window first = earth_detail_patch(w, 0, 0);
        EXPECT_NEAR(first.u_left, published[i].u_start, 2e-7) << w.file;
        EXPECT_NEAR(first.v_top, published[i].v_start, 2e-7) << w.file;
        EXPECT_NEAR(first.u_right - first.u_left, published[i].du, 2e-7) << w.file;
        EXPECT_NEAR(first.v_top - first.v_bottom, published[i].dv, 2e-7) << w.file;
        // Neighbouring patches meet exactly, across the whole window.
        const int rows = w.last_row - w.first_row + 1, columns = w.last_column - w.first_column + 1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                EXPECT_EQ(earth_detail_patch(w, r, c).u_right, earth_detail_patch(w, r, c + 1).u_left);
                if (r + 1 < rows) {
                    EXPECT_EQ(earth_detail_patch(w, r, c).v_bottom, earth_detail_patch(w, r + 1, c).v_top);
                }
            }
    }
    // The image of Hawaii is smaller than its window: its coordinates run past 1 on both axes.
    const texture_window last = earth_detail_patch(earth_detail_windows[1], 4, 9);
    EXPECT_GT(last.u_right, 1.7f);
    EXPECT_LT(last.v_bottom, -0.7f);
}

}  // namespace
