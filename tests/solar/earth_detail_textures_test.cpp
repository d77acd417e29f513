// The detail images of the Earth's topography grid: texture windows from the image sizes and corners,
// against the published table of window values, and handed patch by patch to the grid's owner.
#include <gtest/gtest.h>

#include <vector>

#include "core/seam.h"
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

struct detail_call {
    int row, column;
    unsigned texture;
    texture_window window;
};
std::vector<detail_call> detail_calls;
unsigned base_texture_set = 0;

TEST(EarthDetailTextures, EveryPatchOfAWindowGetsItsTexture) {
    seam_guard<earth_topography_services> guard(earth_topography_calls);
    detail_calls.clear();
    earth_topography_calls.set_base_texture = [](TopoSphere*, unsigned texture) {
        base_texture_set = texture;
    };
    earth_topography_calls.set_patch_detail = [](TopoSphere*, int row, int column, unsigned texture,
                                                 const texture_window& window) {
        detail_calls.push_back({row, column, texture, window});
    };
    const unsigned textures[3] = {11, 0, 13};
    apply_earth_detail_textures(nullptr, 7, textures);  // the fakes never look at the grid

    EXPECT_EQ(base_texture_set, 7u);
    ASSERT_EQ(detail_calls.size(), 22u * 22 + 10 * 5)
        << "Japan and Chile; the missing Hawaii image is skipped";
    EXPECT_EQ(detail_calls.front().row, 17);
    EXPECT_EQ(detail_calls.front().column, 148);
    EXPECT_EQ(detail_calls.front().texture, 11u);
    EXPECT_EQ(detail_calls.back().row, 60);
    EXPECT_EQ(detail_calls.back().column, 57);
    EXPECT_EQ(detail_calls.back().texture, 13u);
    const texture_window expected = earth_detail_patch(earth_detail_windows[2], 9, 4);
    EXPECT_EQ(detail_calls.back().window.u_left, expected.u_left);
    EXPECT_EQ(detail_calls.back().window.v_bottom, expected.v_bottom);
}

}  // namespace
