// The skyline band and the relief, drawn off-screen and read back.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/paths.h"
#include "gfx/image_files.h"
#include "gfx/texture_cache.h"
#include "support/gl_test_context.h"
#include "support/scratch_directory.h"
#include "surface/skylines.h"
#include "surface/topography_drawing.h"

namespace {

constexpr int size = 128;

class Ground : public gl_test {
  protected:
    unsigned white = 0;

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(size, size);
        clear_to(0, 0, 0, 1);
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        const std::vector<unsigned char> texels(4 * 4 * 4, 255);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 100);  // 90 degrees across
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        glDeleteTextures(1, &white);
        gl_test::TearDown();
    }

    // Window row of an altitude (degrees) on the centre column, the view horizontal.
    static int row_of(double altitude) { return int(size / 2.0 * (1 + std::tan(altitude * M_PI / 180))); }

    std::vector<int> lit_rows() const {
        const image im = read_rgba(size / 2, 0, 1, size);
        std::vector<int> rows;
        for (int y = 0; y < size; ++y)
            if (im.data[size_t(4 * y)] > 128) rows.push_back(y);
        return rows;
    }

    int lit_pixels() const {
        const image im = read_rgba(0, 0, size, size);
        int n = 0;
        for (int i = 0; i < size * size; ++i) n += im.data[size_t(4 * i)] > 5;  // the ambient light is enough
        return n;
    }
};

TEST_F(Ground, PanoramaCoversTheHorizonBandOnly) {
    // Eye at the centre looking along +x of the local frame (x north, z up): a turn into GL's -z.
    glRotatef(-90, 1, 0, 0);
    glRotatef(90, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, white);
    draw_skyline_panorama(1, 20, 0);
    const std::vector<int> rows = lit_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.front(), row_of(0), 1);
    EXPECT_NEAR(rows.back(), row_of(20), 1);
    EXPECT_EQ(int(rows.size()), rows.back() - rows.front() + 1);  // one band, no gaps
}

// The slots load from the skyline directory at the drawing, keep their texture when the same site
// comes back, and empty when no site holds the point.
TEST_F(Ground, SkylineSlotsLoadKeepAndClear) {
    scratch_directory scratch("skylines");
    image im;
    im.resize(8, 4, 4);
    for (int64_t i = 0; i < im.byte_size; ++i) im.data[i] = 255;
    ASSERT_EQ(save_image_file(im, (scratch.path() / "day.png").string()), "");
    set_directory(directories[DIR_SKYLINE], scratch.path().string());
    const directory_slot textures_before = global_texture_cache.directory;
    set_skylines("day.png", "", 20, 10, 0, 0);
    draw_skylines(1, 1);
    const unsigned loaded = skyline_slot(SKYLINE_DAY).texture;
    EXPECT_NE(loaded, 0u);
    EXPECT_EQ(global_texture_cache.directory.directory, textures_before.directory);
    set_skylines("", "", 10, 10, 0, 0);
    set_skylines("day.png", "", 20, 10, 0, 0);  // back before the drawing
    draw_skylines(1, 1);
    EXPECT_EQ(skyline_slot(SKYLINE_DAY).texture, loaded);
    EXPECT_EQ(skyline_slot(SKYLINE_DAY).file_name, "day.png");
    set_skylines("", "", 10, 10, 0, 0);
    draw_skylines(1, 1);
    EXPECT_EQ(skyline_slot(SKYLINE_DAY).texture, 0u);
    EXPECT_EQ(find_cached_texture(global_texture_cache, "day.png"), 0u);
}

// By day the night image is not read; it is once the Sun is down far enough for it to show.
TEST_F(Ground, ASkylineIsReadWhenItFirstShows) {
    scratch_directory scratch("skylines_shown");
    image im;
    im.resize(8, 4, 4);
    for (int64_t i = 0; i < im.byte_size; ++i) im.data[i] = 255;
    for (const char* name : {"day.png", "night.png"})
        ASSERT_EQ(save_image_file(im, (scratch.path() / name).string()), "");
    set_directory(directories[DIR_SKYLINE], scratch.path().string());
    set_skylines("day.png", "night.png", 20, 10, 0, 0);
    draw_skylines(1, 1);
    EXPECT_NE(skyline_slot(SKYLINE_DAY).texture, 0u);
    EXPECT_EQ(skyline_slot(SKYLINE_NIGHT).texture, 0u);
    EXPECT_EQ(find_cached_texture(global_texture_cache, "night.png"), 0u);
    draw_skylines(-1, 1);
    EXPECT_NE(skyline_slot(SKYLINE_NIGHT).texture, 0u);
    set_skylines("", "", 10, 10, 0, 0);
    draw_skylines(1, 1);
    EXPECT_EQ(skyline_slot(SKYLINE_NIGHT).texture, 0u);
}

// A panorama that is clear sky above a low horizon and one post draws the same pixels with its clear
// cells left out as in full, over a coloured background, from the horizon, looking up, at fields of
// 90 and 10 degrees and with the eye off the band's centre.
TEST_F(Ground, LeavingOutClearCellsChangesNoPixel) {
    scratch_directory scratch("skyline_cells");
    image im;
    im.resize(512, 64, 4);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            unsigned char* p = im.data + 4 * (y * im.width + x);
            // Solid at both ends of the band, whichever the image's first row is, with a post.
            const bool solid = y < 4 || y >= 60 || (x >= 100 && x < 104 && y >= 20);
            p[0] = (unsigned char)(x * 7), p[1] = (unsigned char)(y * 13), p[2] = 200;
            p[3] = solid ? (unsigned char)(128 + (x + y) % 128) : 0;
        }
    ASSERT_EQ(save_image_file(im, (scratch.path() / "post.png").string()), "");
    set_directory(directories[DIR_SKYLINE], scratch.path().string());
    set_skylines("post.png", "", 30, 10, 0, 0);
    struct view {
        double half_angle, up, offset;
    } views[] = {{45, 0, 0}, {45, 25, 0}, {5, 2, 0}, {10, 6, 0}, {45, 10, 0.4}};
    for (const view& v : views) {
        const auto look = [&v] {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            const double t = 0.1 * std::tan(v.half_angle * M_PI / 180);
            glFrustum(-t, t, -t, t, 0.1, 100);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glTranslated(0, 0, v.offset);
            glRotated(-90 - v.up, 1, 0, 0);
            glRotated(90 - 12, 0, 0, 1);
        };
        clear_to(0.2f, 0.4f, 0.3f, 1);
        look();
        draw_skylines(1, 1);
        const image culled = read_rgba(0, 0, size, size);
        const unsigned texture = skyline_slot(SKYLINE_DAY).texture;
        ASSERT_NE(texture, 0u);
        clear_to(0.2f, 0.4f, 0.3f, 1);
        look();
        push_skyline_state();
        glBindTexture(GL_TEXTURE_2D, texture);
        draw_skyline_panorama(1, 30, 0);
        pop_skyline_state();
        const image full = read_rgba(0, 0, size, size);
        int differing = 0, drawn = 0;
        for (int64_t i = 0; i < full.byte_size; i += 4) {
            differing += std::memcmp(full.data + i, culled.data + i, 3) != 0;
            drawn += full.data[i + 2] > 80;
        }
        EXPECT_EQ(differing, 0) << v.half_angle << " " << v.up << " " << v.offset;
        EXPECT_GT(drawn, 0) << v.half_angle << " " << v.up;
    }
    // The clear sky is left out at the levels these views read.
    glBindTexture(GL_TEXTURE_2D, skyline_slot(SKYLINE_DAY).texture);
    std::vector<alpha_level> levels;
    for (int level = 0;; ++level) {
        alpha_level a;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &a.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &a.height);
        if (a.width <= 0) break;
        a.alpha.resize(size_t(a.width * a.height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_ALPHA, GL_UNSIGNED_BYTE, a.alpha.data());
        levels.push_back(a);
    }
    const std::vector<std::vector<uint8_t>> cells = skyline_band_cells(levels);
    ASSERT_GT(cells.size(), 3u);
    EXPECT_LT(std::count(cells[1].begin(), cells[1].end(), 1), 36 * 72 / 2);
    set_skylines("", "", 10, 10, 0, 0);
    draw_skylines(1, 1);
}

class Relief : public Ground {
  protected:
    TopoSphere sphere;
    const frustum f{-0.1f, 0.1f, -0.1f, 0.1f, 0.1f, 100};

    void SetUp() override {
        Ground::SetUp();
        ASSERT_TRUE(load_topo_sphere(sphere, std::string(KVL_FIXTURES_DIR) + "/surface/ramp.dat"));
        sphere.texture = white;
        glEnable(GL_TEXTURE_2D);
        // The relief is lit: the default light 0 shines from the eye.
        glEnable(GL_LIGHT0);
    }

    int draw_at(float distance, float factor) {
        clear_to(0, 0, 0, 1);
        sphere.height_factor = factor;
        glLoadIdentity();
        glTranslatef(0, 0, -distance);
        glPushAttrib(GL_ENABLE_BIT);
        const int drawn = draw_lod(sphere, f, false, false);
        glPopAttrib();
        glColor4f(1, 1, 1, 1);
        return drawn;
    }
};

TEST_F(Relief, EyeInsideDrawsNothing) {
    EXPECT_EQ(draw_at(0.5f, 1), 0);
    EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(Relief, FarBodyIsThePlainSphere) {
    EXPECT_EQ(draw_at(12, 1), 0);
    EXPECT_GT(lit_pixels(), 0);
}

TEST_F(Relief, ExaggeratedReliefChangesTheLimb) {
    ASSERT_GT(draw_at(3, 0), 0);
    const image flat = read_rgba(0, 0, size, size);
    ASSERT_GT(draw_at(3, 20), 0);
    const image raised = read_rgba(0, 0, size, size);
    int differing = 0;
    for (int i = 0; i < size * size; ++i)
        differing += (flat.data[size_t(4 * i)] > 5) != (raised.data[size_t(4 * i)] > 5);
    EXPECT_GT(differing, 50);
}

TEST_F(Relief, WireframeDrawsRowAndColumnStrips) {
    const PatchGrid& g = *sphere.patches[0].levels[1];
    EXPECT_EQ(draw_patch_grid(g, 0, true), (g.ny + 1) + (g.nx + 1));
    EXPECT_EQ(draw_patch_grid(g, 0, false), g.ny);
}

}  // namespace
