// Stars drawn into an off-screen target: the glow at the projected position in its class colour,
// nothing for a star out of view, the planetarium's brightness threshold, and the marks' colours.
#include "deepsky/star_drawing.h"

#include <gtest/gtest.h>

#include "core/kvl_object.h"
#include "deepsky/blackbody.h"
#include "deepsky/draw_list_planetarium.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_sprites.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings_file.h"
#include "support/gl_test_context.h"

namespace {

// Side of the target in pixels. The −1 … 1 square maps onto it through to_pixel.
constexpr int SIDE = 128;

kvl_star star_of(float temperature) {
    kvl_star s;
    s.temperature = temperature;
    // The colour class selects a sixteenth of the sprite texture. For example, class 3 spans u
    // from 0.1875 to 0.25.
    s.color_class = temperature_class(star_color_table, temperature);
    s.sprite_u0 = float(s.color_class) / 16;
    s.sprite_u1 = float(s.color_class + 1) / 16;
    s.hip = 1;
    return s;
}

// Pixel of a point in the -1..1 square.
int to_pixel(double v) {
    // For example, −0.5 → 32, 0 → 64, 0.2 → 76, 0.5 → 96 and 0.8 → 115.
    return int((v + 1) / 2 * SIDE);
}

class StarDrawing : public gl_test {
  protected:
    const int saved_mark = get_mode(STAR_MARK);
    kvl_draw_struct draw;

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(SIDE, SIDE);
        clear_to(0, 0, 0, 0);
        glMatrixMode(GL_PROJECTION);
        // Identity projection and model-view matrices, so an entry's offset lands directly in the
        // −1 … 1 square.
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        init_s_star_sprite_texture();
        clear_color_table();
        read_ini_colors(profile_file{});
        stars.clear();
        // Marks are off unless a test turns them on. The mode found before is restored in
        // TearDown.
        mode_array[STAR_MARK] = 0;
    }
    void TearDown() override {
        stars.clear();
        planetarium_visible_stars.clear();
        mode_array[STAR_MARK] = saved_mark;
        gl_test::TearDown();
    }
    void draw_entry(int star, const vector3<double>& at, double size) {
        kvl_object e(OBJECT_STAR, star, 0, 1);
        e.offset = at;
        e.size = size;
        e.pull_in = 1;
        e.fade = 1;
        draw_star(draw, 0, e, true);
    }
    // The brightest pixel of a 3 x 3 neighbourhood.
    static rgba brightest_near(int x, int y) {
        // Compares the pixels by the sum of red, green and blue. Ties keep the pixel found first.
        rgba best;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const rgba c = pixel_at(x + dx, y + dy);
                if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
            }
        return best;
    }
};

TEST_F(StarDrawing, SpaceViewGlowsInItsClassColourAtItsPosition) {
    // A cool star at 3000 K and a hot one at 20000 K, so their rims differ in the red–blue
    // balance.
    stars = {star_of(3000), star_of(20000)};
    draw_entry(0, {-0.5, 0, 0}, 0.15);
    draw_entry(1, {0.5, 0, 0}, 0.15);
    // glFinish makes sure the drawing is complete before the pixels are read.
    glFinish();
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        // Centres at pixels (32, 64) and (96, 64).
        const int cx = to_pixel(i == 0 ? -0.5 : 0.5), cy = to_pixel(0);
        const rgba centre = pixel_at(cx, cy);
        EXPECT_GT(centre.r + centre.g + centre.b, 600) << centre;
        // Out towards the rim of the glow: the class colour shows.
        const rgba rim = pixel_at(cx + 8, cy);
        EXPECT_GT(rim.r + rim.b, 0) << rim;
        if (i == 0) {
            EXPECT_GT(rim.r, rim.b) << rim;
        } else {
            EXPECT_GT(rim.b, rim.r) << rim;
        }
    }
    // Pixel (64, 115) lies well away from both glows.
    EXPECT_EQ(pixel_at(to_pixel(0), to_pixel(0.8)), rgba{}) << "away from both";
}

TEST_F(StarDrawing, AStarOutsideTheViewLightsNothing) {
    stars = {star_of(6000)};
    // x = 3 lies outside the −1 … 1 square.
    draw_entry(0, {3, 0, 0}, 0.15);
    glFinish();
    const image im = read_rgba(0, 0, SIDE, SIDE);
    int lit = 0;
    // Counts every non-zero byte, alpha included, so even a faint, transparent trace would fail
    // the test.
    for (int k = 0; k < SIDE * SIDE * 4; ++k) lit += im.data[k] != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(StarDrawing, PlanetariumDrawsOnlyStarsAboveTheThreshold) {
    stars = {star_of(6000), star_of(6000)};
    // Brightness 0.07 and 0.09 lie on either side of the threshold 7 passed below. The return
    // value of 1 says only the second star was drawn.
    stars[0].apparent_brightness = 0.07f;
    stars[0].apparent_direction = {-0.5, 0, 0};
    stars[1].apparent_brightness = 0.09f;
    stars[1].apparent_direction = {0.5, 0, 0};
    for (kvl_star& s : stars) s.sprite_size = 0.3f;
    planetarium_visible_stars = {0, 1};
    // The test sets the additive blend and binds the colour sprite texture itself before calling
    // draw_stars_planetarium.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, color_sprite_texture);
    EXPECT_EQ(draw_stars_planetarium(draw, 7), 1);
    glFinish();
    EXPECT_EQ(pixel_at(to_pixel(-0.5), to_pixel(0)), rgba{});
    const rgba lit = pixel_at(to_pixel(0.5), to_pixel(0));
    EXPECT_GT(lit.r + lit.g + lit.b, 600) << lit;
}

// The mark runs through the midpoints between the quad's corners, outside the glow.
TEST_F(StarDrawing, MarksTakeTheirColours) {
    struct row {
        int mode;
        bool binary, host;
        int hip;
        rgba expected;
    };
    // Mode 1 marks a binary and mode 2 an exoplanet host. The two host rows differ only in hip, 5
    // or −1, and expect yellow or orange.
    const row rows[] = {
        {1, true, false, 5, {255, 153, 153, 255}},
        {2, false, true, 5, {255, 230, 0, 255}},
        {2, false, true, -1, {255, 128, 0, 255}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.hip);
        clear_to(0, 0, 0, 0);
        mode_array[STAR_MARK] = r.mode;
        stars = {star_of(6000)};
        stars[0].binary = r.binary;
        stars[0].exoplanet_host = r.host;
        stars[0].hip = r.hip;
        // The mark passes through (2 × size, 2 × size), which is (0.2, 0.2), pixel (76, 76).
        const double e = 2 * 0.1;
        draw_entry(0, {0, 0, 0}, 0.1);
        glFinish();
        // The brightest of the 3 × 3 pixels around (76, 76) allows for the mark's line falling one
        // pixel off.
        const rgba c = brightest_near(to_pixel(e), to_pixel(e));
        EXPECT_NEAR(c.r, r.expected.r, 3) << c;
        EXPECT_NEAR(c.g, r.expected.g, 3) << c;
        EXPECT_NEAR(c.b, r.expected.b, 3) << c;
    }
    clear_to(0, 0, 0, 0);
    mode_array[STAR_MARK] = 2;
    // Mode 2 stays on, but with the host flag cleared no mark may appear.
    stars[0].exoplanet_host = 0;
    draw_entry(0, {0, 0, 0}, 0.1);
    glFinish();
    EXPECT_EQ(brightest_near(to_pixel(0.2), to_pixel(0.2)), rgba{}) << "no mark on a star that is not a host";
}

}  // namespace
