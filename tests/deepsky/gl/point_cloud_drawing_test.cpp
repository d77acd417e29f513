// The distant-galaxy and quasar clouds drawn into an off-screen target: points appear only in the
// space view and from their scale thresholds on.
#include "deepsky/point_cloud_drawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "deepsky/point_clouds.h"
#include "formats/color_table.h"
#include "gfx/kvl_draw_struct.h"
#include "support/gl_test_context.h"

namespace {

constexpr int SIDE = 64;

// Feeds a loader 3000 records of four floats through an in-memory FILE: right ascension 0 to 360,
// declination −80 to 80, a fixed 1e9, and a value from −0.4 to 2. The fixed seed 5 gives the same
// cloud on every run.
void load_cloud(int (*loader)(FILE*)) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> ra(0, 360), dec(-80, 80), c(-0.4f, 2.0f);
    std::vector<float> values;
    for (int i = 0; i < 3000; ++i) values.insert(values.end(), {ra(rng), dec(rng), 1e9f, c(rng)});
    // fmemopen reads the float buffer as a byte stream, so the loaders read the same bytes a file
    // would give them.
    FILE* f = fmemopen(values.data(), values.size() * sizeof(float), "rb");
    loader(f);
    std::fclose(f);
}

class PointCloudDrawing : public gl_test {
  protected:
    kvl_draw_struct context;

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(SIDE, SIDE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.2e9, 1.2e9, -1.2e9, 1.2e9, -1.2e9, 1.2e9);  // the whole sky of points, seen along z
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        clear_color_table();
        set_color_by_key("QSO", "#5099DE");
        context.main_mode = 1;
        // Planes at offset −1 keep everything (see the comment below).
        context.pixel_size = 0.001f;
        // Planes that keep everything: n = 0, offset -1.
        for (int i = 0; i < 6; ++i) context.near_plane_offsets[i] = context.far_plane_offsets[i] = -1;
        // Both clouds are loaded for every test.
        load_cloud(load_sdss_galaxies);
        load_cloud(load_sdss_qsos);
    }

    // Draws one cloud at a scale and view mode and checks that no GL error was raised. Returns the
    // count of coloured pixels.
    int drawn(void (*draw)(const kvl_draw_struct&, float), double scale, int main_mode) {
        clear_to(0, 0, 0, 0);
        context.view_scale = scale;
        context.main_mode = main_mode;
        // 1.7 is the base point size of both clouds.
        draw(context, 1.7f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return coloured_pixels(SIDE, SIDE);
    }
};

TEST_F(PointCloudDrawing, GalaxiesOnlyInTheSpaceViewAndFarEnoughOut) {
    EXPECT_EQ(drawn(draw_galaxy_point_cloud, 1e9, 0), 0) << "planetarium view";
    // Scales 4e7 and 5e7 still show nothing; at 1e9 more than 100 pixels are lit.
    EXPECT_EQ(drawn(draw_galaxy_point_cloud, 4e7, 1), 0);
    EXPECT_EQ(drawn(draw_galaxy_point_cloud, 5e7, 1), 0);
    EXPECT_GT(drawn(draw_galaxy_point_cloud, 1e9, 1), 100);
    // The draw must leave the depth test enabled.
    EXPECT_EQ(gl_integer(GL_DEPTH_TEST), GL_TRUE) << "depth test back on";
}

TEST_F(PointCloudDrawing, PointSizeWithinTheDriversRangeAndReset) {
    GLfloat range[2] = {0, 0};
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    EXPECT_LE(range[0], 1.0f);
    EXPECT_GE(range[1], 1.7f) << "the base size of both clouds";
    drawn(draw_galaxy_point_cloud, 1e9, 1);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    // After drawing, the point size must be back to 1.
    EXPECT_EQ(size, 1.0f);
}

TEST_F(PointCloudDrawing, QuasarsFromTheirOwnThreshold) {
    EXPECT_EQ(drawn(draw_qso_point_cloud, 1e10, 0), 0) << "planetarium view";
    // At 1e8 the quasars show nothing, while the galaxies already show at 1e9. Quasars need a
    // scale of 1e10.
    EXPECT_EQ(drawn(draw_qso_point_cloud, 1e8, 1), 0);
    EXPECT_GT(drawn(draw_qso_point_cloud, 1e10, 1), 100);
}

TEST_F(PointCloudDrawing, PointsOutsideTheViewVolumeAreCulled) {
    // One plane that leaves nothing inside: n = 0, offset 1.
    context.near_plane_offsets[0] = context.far_plane_offsets[0] = 1;
    // With the single plane that excludes everything, no point is drawn.
    EXPECT_EQ(drawn(draw_galaxy_point_cloud, 1e9, 1), 0);
}

}  // namespace
