// The Milky Way modes that draw an image sphere (3: the infrared picture, 4: the CMB picture at a
// quarter), read back from an off-screen target, and the fade of the space view's background with
// the distance from the Sun: full up to 2000 pc, half at 2500 pc, nothing beyond 3000 pc.
#include <gtest/gtest.h>

#include <string>

#include "deepsky/milkyway_sky.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "gfx/image.h"
#include "gfx/image_files.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/texture_cache.h"
#include "script/mode_check.h"
#include "support/gl_test_context.h"
#include "support/scratch_directory.h"

namespace {

constexpr int SIDE = 32;
constexpr int LEVEL = 200;

// A uniform picture, so that every direction of the sphere shows the same colour.
void write_picture(const std::string& path) {
    image im;
    im.resize(64, 32, 3);
    for (int64_t i = 0; i < im.byte_size; ++i) im.data[i] = LEVEL;
    ASSERT_EQ(save_image_file(im, path), "");
}

class MilkywayImages : public gl_test {
  protected:
    const int saved_mode = get_mode(MILKYWAY);
    const directory_slot saved_textures = directories[DIR_TEXTURES];
    const scratch_directory scratch{"kvl_milkyway_images"};
    kvl_draw_struct view;

    void SetUp() override {
        gl_test::SetUp();
        write_picture((scratch.path() / "milkyway_IR.jpg").string());
        write_picture((scratch.path() / "cmb.jpg").string());
        set_directory(directories[DIR_TEXTURES], scratch.path().string());
        draw_offscreen(SIDE, SIDE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 1e13);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        free_milkyway_textures();
        set_mode_if_valid(MILKYWAY, saved_mode);
        milkyway_texture_loaded = false;
        directories[DIR_TEXTURES] = saved_textures;
        gl_test::TearDown();
    }
    // The centre pixel's red after the layer is drawn over black in `mode` at `main_mode`.
    int drawn(int mode, int main_mode, double sun_distance) {
        set_mode_if_valid(MILKYWAY, mode);
        mark_milkyway_textures_stale();
        view.main_mode = main_mode;
        view.origin_distance = sun_distance;
        clear_to(0, 0, 0, 1);
        draw_milkyway_layer(view);
        return pixel_at(SIDE / 2, SIDE / 2).r;
    }
};

TEST_F(MilkywayImages, ImageSpheresOfModesThreeAndFour) {
    EXPECT_NEAR(drawn(3, 0, 0), LEVEL, 3);
    EXPECT_NEAR(drawn(4, 0, 0), LEVEL / 4, 3);
}

TEST_F(MilkywayImages, SpaceViewFadesWithTheDistanceFromTheSun) {
    const struct {
        double distance;
        double share;
    } cases[] = {{100, 1}, {2000, 1}, {2500, 0.5}, {2900, 0.1}, {3000, 0}, {5000, 0}};
    for (const auto& c : cases) EXPECT_NEAR(drawn(3, 1, c.distance), LEVEL * c.share, 3) << c.distance;
    EXPECT_NEAR(drawn(4, 1, 2500), LEVEL * 0.5 / 4, 3);
}

}  // namespace
