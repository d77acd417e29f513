// Nearby galaxies drawn into an off-screen target: a picture shows its own atlas cell, the galaxy
// with the glow model adds light around its centre, and a point is drawn in the point colour.
#include "deepsky/nearby_galaxy_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/kvl_object.h"
#include "deepsky/nearby_galaxies.h"
#include "formats/color_table.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/gl_resources.h"
#include "gfx/kvl_draw_struct.h"
#include "scene/navigation.h"
#include "script/switches.h"
#include "support/gl_test_context.h"

namespace {

// Side of the off-screen target in pixels, and side of each atlas cell in texels.
constexpr int SIDE = 64;
constexpr int CELL = 4;

// Cell i of the test atlas is one flat colour: red 20 + 25 i, green 200 - 20 i, blue 60.
rgba cell_color(int i) {
    // For example, cell 3 is (95, 140, 60) and cell 7 is (195, 60, 60).
    return {20 + 25 * i, 200 - 20 * i, 60, 255};
}

// Builds a 32 × 4 RGBA atlas of eight cells side by side. Each row lists cells 0 to 7 in order,
// CELL texels each, so cell i covers texels 4i to 4i + 3.
unsigned make_atlas() {
    std::vector<unsigned char> pixels;
    for (int y = 0; y < CELL; ++y)
        for (int i = 0; i < 8; ++i)
            for (int x = 0; x < CELL; ++x) {
                const rgba c = cell_color(i);
                pixels.insert(pixels.end(),
                              {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b, 255});
            }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest filtering returns a cell's own colour with no blend across cell borders. A
    // non-mipmapped minification filter also keeps this single-level texture complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8 * CELL, CELL, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

class NearbyGalaxyDrawing : public gl_test {
  protected:
    // view_scale and galaxy_class_texture are globals that SetUp overwrites. They are saved here
    // and put back in TearDown.
    const double saved_scale = view_scale;
    const unsigned saved_texture = galaxy_class_texture;
    kvl_draw_struct context;
    kvl_object entry{OBJECT_NEARBY_GALAXY, 0, 0, 1};

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(SIDE, SIDE);
        // Cleared to transparent black, so an untouched pixel reads as {0, 0, 0, 0}.
        clear_to(0, 0, 0, 0);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With near plane 1 and extent ±1, a point at (x, 0, −d) lands at x / d in normalized
        // coordinates. The galaxies at z = −10 are centred on the middle pixel.
        glFrustum(-1, 1, -1, 1, 1, 1e7);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        create_sprite_display_lists();
        // The test atlas replaces the class texture for the duration of the test.
        galaxy_class_texture = make_atlas();
        view_scale = 100;
        context.main_mode = 1;
        context.view_scale = 1;
        context.origin_distance = 1e6;
        context.render_camera.orientation = {1, 0, 0, 0};
        entry.pull_in = 1;
        // One default galaxy at index 0, which every test then edits.
        nearby_galaxies.assign(1, nearby_galaxy2{});
    }
    void TearDown() override {
        nearby_galaxies.clear();
        galaxy_class_texture = saved_texture;
        view_scale = saved_scale;
        gl_test::TearDown();
    }
};

TEST_F(NearbyGalaxyDrawing, PictureShowsItsAtlasCell) {
    // The first, a middle and the last cell.
    for (const int cell : {0, 3, 7}) {
        SCOPED_TRACE(cell);
        // Cleared for each cell, so the previous cell's colour cannot pass for this one.
        clear_to(0, 0, 0, 0);
        nearby_galaxies[0].image_class = cell;
        nearby_galaxies[0].radius = 5;
        entry.offset = {0, 0, -10};
        draw_galaxy_image(context, 0, entry, true);
        const rgba c = pixel_at(SIDE / 2, SIDE / 2), expected = cell_color(cell);
        EXPECT_NEAR(c.r, expected.r, 2);
        EXPECT_NEAR(c.g, expected.g, 2);
        // Pixel (1, 1) must keep the clear colour; the picture covers only the middle of the view.
        EXPECT_EQ(pixel_at(1, 1), (rgba{0, 0, 0, 0})) << "outside the quad";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(NearbyGalaxyDrawing, VirgoMembersTintedGreenOnRequest) {
    // The switch is saved and put back before the expectations, so a failed check cannot leave it
    // on for other tests.
    const bool saved = is_switch_on(SWITCH_VIRGO_CLUSTER_MARK);
    nearby_galaxies[0].image_class = 3;
    nearby_galaxies[0].radius = 5;
    nearby_galaxies[0].group = VIRGO_CLUSTER_GROUP;
    entry.offset = {0, 0, -10};
    set_switch_bit(SWITCH_VIRGO_CLUSTER_MARK, true);
    draw_galaxy_image(context, 0, entry, true);
    const rgba tinted = pixel_at(SIDE / 2, SIDE / 2);
    clear_to(0, 0, 0, 0);
    set_switch_bit(SWITCH_VIRGO_CLUSTER_MARK, false);
    draw_galaxy_image(context, 0, entry, true);
    const rgba plain = pixel_at(SIDE / 2, SIDE / 2);
    set_switch_bit(SWITCH_VIRGO_CLUSTER_MARK, saved);
    const rgba cell = cell_color(3);
    // The tint keeps green and scales red by 0.2 and blue by 0.4. For cell 3 that is about 19, 140
    // and 24.
    EXPECT_NEAR(tinted.r, 0.2 * cell.r, 2);
    EXPECT_NEAR(tinted.g, cell.g, 2);
    EXPECT_NEAR(tinted.b, 0.4 * cell.b, 2);
    EXPECT_NEAR(plain.r, cell.r, 2);
}

TEST_F(NearbyGalaxyDrawing, NothingWhenTooSmallOrTooFar) {
    nearby_galaxies[0].radius = 5;
    entry.offset = {0, 0, -10};
    context.view_scale = 3e11;  // beyond every galaxy picture
    draw_galaxy_image(context, 0, entry, true);
    context.view_scale = 1e9;  // the picture under half a unit across
    draw_galaxy_image(context, 0, entry, true);
    // Neither scale may light the centre.
    EXPECT_EQ(pixel_at(SIDE / 2, SIDE / 2), (rgba{0, 0, 0, 0}));
}

TEST_F(NearbyGalaxyDrawing, GlowModelAddsLightAroundTheCentre) {
    nearby_galaxies[0].has_model = true;
    nearby_galaxies[0].radius = 1e5;
    entry.offset = {0, 0, -1e6};  // the model's 102 kpc span a tenth of its distance
    draw_galaxy_image(context, 0, entry, true);
    // The core is a few hundredths of the model radius: the pixel beside it is well lit, not white.
    const rgba centre = pixel_at(SIDE / 2, SIDE / 2);
    EXPECT_GT(centre.r, 30);
    EXPECT_GT(centre.r, centre.b) << "the colour of a 4400 K body";
    EXPECT_EQ(pixel_at(1, 1).r, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(NearbyGalaxyDrawing, PointInThePointColour) {
    clear_color_table();
    set_color_by_key("NearbyGalaxiesPoint", "#FF8040");
    global_settings.point_size.nearby_galaxies = 500;  // a diamond half the view across
    entry.offset = {0, 0, -10};
    // Full fade, so the point colour is drawn undimmed.
    entry.fade = 1;
    draw_galaxy_point(context, 0, entry, true);
    const rgba c = pixel_at(SIDE / 2, SIDE / 2);
    // The point size is reset right after drawing, so later tests see the usual size.
    global_settings.point_size.nearby_galaxies = 1;
    // #FF8040 is 255, 128, 64.
    EXPECT_EQ(c.r, 255);
    EXPECT_NEAR(c.g, 128, 2);
    EXPECT_NEAR(c.b, 64, 2);
}

}  // namespace
