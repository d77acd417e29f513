/*
 * Tests the texture cache and the mipmapped texture upload it relies on, each against a live GL
 * context from gl_test. The TextureCache fixture points a fresh texture_cache at a scratch
 * directory and writes PNGs there. Each test then loads them through load_texture_file and checks
 * the cache's entries, the GL texture parameters, the level sizes, the sampled pixels or what
 * reaches stderr. The MipmapTexture tests call create_mipmap_texture on texture names they
 * generate and delete themselves. Their queries read whichever texture is bound, so they rely on
 * that call leaving the name bound.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../image_test_support.h"
#include "formats/paths.h"
#include "gfx/mipmaps.h"
#include "gfx/pixel_format.h"
#include "gfx/texture_cache.h"
#include "support/gl_test_context.h"
#include "support/stderr_pipe.h"

using namespace image_test;

namespace {

class TextureCache : public gl_test {
  protected:
    scratch_dir dir;
    texture_cache cache;

    void SetUp() override {
        gl_test::SetUp();
        // File names given to load_texture_file are resolved in this directory, so each test reads
        // only what it wrote itself.
        set_directory(cache.directory, dir.path.string());
    }

    void write_png(const std::string& name, int width, int height, int channels) {
        image im;
        fill_pattern(im, width, height, channels);
        ASSERT_EQ(save_image_file(im, dir / name), "");
    }

    // Reads from the texture currently bound to GL_TEXTURE_2D, so the caller must bind first.
    static GLint bound_parameter(GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    // Binds the texture as a side effect, so the binding changes after each call.
    static GLint level_size(GLuint texture, int level, GLenum which) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, which, &value);
        return value;
    }
};

TEST_F(TextureCache, TheSameNameGivesTheSameTextureWithoutReadingAgain) {
    write_png("one.png", 4, 4, 3);
    // The third argument is the reduction and the fourth asks for a repeated T wrap, as the later
    // tests show.
    const unsigned first = load_texture_file(cache, "one.png", 1, false);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(find_cached_texture(cache, "one.png"), first);
    std::filesystem::remove(dir / "one.png");
    set_directory(cache.directory, "/nonexistent/");
    // The file is gone and the directory points nowhere, yet the name still returns the first
    // texture even with other arguments. The entry is found by name before any file is read.
    EXPECT_EQ(load_texture_file(cache, "one.png", 4, true), first);
    EXPECT_EQ(cache.textures.size(), 1u);
    // The lookup matches names exactly, so a different case misses.
    EXPECT_EQ(find_cached_texture(cache, "ONE.png"), 0u);
}

// A texture first asked for in the middle of a frame leaves the binding the frame's layers found, when
// it loads and when it does not.
TEST_F(TextureCache, LoadingInAFrameKeepsTheBoundTexture) {
    write_png("late.png", 8, 4, 3);
    GLuint bound = 0;
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);
    for (const char* name : {"late.png", "missing.png"}) {
        // Called once with a file that loads and once with one that does not, so both paths must
        // restore the binding.
        const unsigned loaded = load_texture_file_keeping_binding(cache, cache.directory, name, 1, false);
        EXPECT_EQ(loaded != 0, std::string(name) == "late.png") << name;
        GLint now = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &now);
        EXPECT_EQ(GLuint(now), bound) << name;
    }
    glDeleteTextures(1, &bound);
}

TEST_F(TextureCache, AMissingOrDamagedFileCachesNothingAndIsTriedAgain) {
    // A valid PNG signature followed by junk, so the file is recognised as PNG and then fails to
    // decode.
    write_bytes(dir / "damaged.png", "\x89PNG\r\n\x1a\nnot really");
    write_bytes(dir / "damaged.bmp", "BM");  // the BMP reader throws img_err for this one
    // Absent files and damaged ones alike return 0 and add no entry.
    for (const char* name : {"later.png", "damaged.png", "damaged.bmp", "later.jpeg"}) {
        EXPECT_EQ(load_texture_file(cache, name, 1, false), 0u) << name;
        EXPECT_TRUE(cache.textures.empty()) << name;
    }
    // Valid files now sit under the failed names. They must load, which shows that a failure was
    // not remembered.
    write_png("later.png", 2, 2, 4);
    write_png("damaged.png", 2, 2, 1);
    EXPECT_NE(load_texture_file(cache, "later.png", 1, false), 0u);
    EXPECT_NE(load_texture_file(cache, "damaged.png", 1, false), 0u);
    EXPECT_EQ(cache.textures.size(), 2u);
}

// A map the data set does not ship is skipped quietly; a file that is there but unreadable, or a
// name no picture can have, is named once however often it is asked for.
TEST_F(TextureCache, OnlyAPresentButBadFileIsReported) {
    // A JPEG start marker followed by junk, so the file is present but unreadable.
    write_bytes(dir / "damaged.jpg", "\xFF\xD8 not a picture");
    std::string said;
    {
        stderr_pipe err;
        // Two rounds, so a second request for the same bad name must add no second message.
        for (int round = 0; round < 2; ++round)
            for (const char* name : {"absent.png", "absent.jpg", "damaged.jpg", "maps.dat"})
                EXPECT_EQ(load_texture_file(cache, name, 1, false), 0u) << name;
        err.wait_for("maps.dat", std::chrono::seconds(10));  // the pipe is drained by a thread
        said = err.text();
    }
    // Absent files produce no message at all.
    EXPECT_EQ(said.find("absent"), std::string::npos) << said;
    const auto count = [&said](const std::string& part) {
        size_t n = 0;
        // Counts each occurrence of part in the captured text, restarting one byte past the last
        // hit.
        for (size_t at = said.find(part); at != std::string::npos; at = said.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("damaged.jpg"), 1u) << said;
    EXPECT_EQ(count("maps.dat"), 1u) << said;
}

TEST_F(TextureCache, TexturesAreMipmappedWithTheAskedWrap) {
    write_png("clamped.png", 8, 4, 3);
    write_png("repeated.png", 8, 4, 2);
    for (bool repeat_t : {false, true}) {
        const unsigned texture =
            load_texture_file(cache, repeat_t ? "repeated.png" : "clamped.png", 1, repeat_t);
        ASSERT_NE(texture, 0u);
        glBindTexture(GL_TEXTURE_2D, texture);
        // S repeats whatever is asked; only T follows the flag.
        EXPECT_EQ(bound_parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(bound_parameter(GL_TEXTURE_WRAP_T), repeat_t ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        EXPECT_EQ(bound_parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(bound_parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(level_size(texture, 0, GL_TEXTURE_WIDTH), 8);
        // An 8 x 4 image has levels 8 x 4, 4 x 2, 2 x 1 and 1 x 1, so level 3 is 1 x 1 on both
        // sides.
        EXPECT_EQ(level_size(texture, 3, GL_TEXTURE_WIDTH), 1);  // the chain down to 1 x 1
        EXPECT_EQ(level_size(texture, 3, GL_TEXTURE_HEIGHT), 1);
    }
}

TEST_F(TextureCache, TheReductionScalesTheImageBeforeTheMipmaps) {
    write_png("wide.png", 100, 50, 3);
    write_png("dot.png", 1, 1, 3);
    // A second cache on the same directory. The first already holds wide.png and dot.png by name
    // and would return those reduced textures for the unreduced cases.
    texture_cache unreduced;
    unreduced.directory = cache.directory;
    // Level 0 is the image as reduced: 100 x 50 at f = 2 gives 56 x 32, the 1 x 1 dot at f = 4 gives
    // 4 x 4; unreduced, the image keeps its own size.
    const struct {
        const char* name;
        int reduction, width, height;
        texture_cache* in;
    } cases[] = {
        {"wide.png", 2, 56, 32, &cache},
        {"dot.png", 4, 4, 4, &cache},
        {"wide.png", 0, 100, 50, &unreduced},
        {"dot.png", -3, 1, 1, &unreduced},
    };
    for (const auto& c : cases) {
        const unsigned texture = load_texture_file(*c.in, c.name, c.reduction, false);
        ASSERT_NE(texture, 0u) << c.name;
        EXPECT_EQ(level_size(texture, 0, GL_TEXTURE_WIDTH), c.width) << c.name << " / " << c.reduction;
        EXPECT_EQ(level_size(texture, 0, GL_TEXTURE_HEIGHT), c.height) << c.name << " / " << c.reduction;
    }
}

TEST_F(TextureCache, RemovingDeletesOnlyATextureTheCacheHolds) {
    write_png("a.png", 2, 2, 3);
    write_png("b.png", 2, 2, 3);
    const unsigned a = load_texture_file(cache, "a.png", 1, false);
    const unsigned b = load_texture_file(cache, "b.png", 1, false);
    GLuint stranger = 0;
    glGenTextures(1, &stranger);
    glBindTexture(GL_TEXTURE_2D, stranger);
    // A texture the cache did not create, left bound; removing it must neither delete it nor touch
    // the entries.
    texture_cache_remove(cache, stranger);
    EXPECT_TRUE(glIsTexture(stranger));
    texture_cache_remove(cache, a);
    EXPECT_FALSE(glIsTexture(a));
    EXPECT_EQ(find_cached_texture(cache, "a.png"), 0u);
    EXPECT_EQ(find_cached_texture(cache, "b.png"), b);
    EXPECT_TRUE(glIsTexture(b));
    // Zero matches no entry, so b stays cached.
    texture_cache_remove(cache, 0);
    EXPECT_EQ(cache.textures.size(), 1u);
}

TEST_F(TextureCache, UploadedPixelsSampleBackWithTheirChannels) {
    // One pixel per channel count; what GL makes of luminance and alpha shows in the drawing.
    const struct {
        int channels;
        unsigned char bytes[4];
        rgba drawn;
    } cases[] = {
        {1, {200}, {200, 200, 200, 255}},
        {2, {200, 255}, {200, 200, 200, 255}},
        {3, {10, 20, 30}, {10, 20, 30, 255}},
        {4, {10, 20, 30, 255}, {10, 20, 30, 255}},
    };
    draw_offscreen(4, 4);
    glEnable(GL_TEXTURE_2D);
    // GL_REPLACE makes the drawn colour the texel alone, not modulated by the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (const auto& c : cases) {
        image im;
        im.resize(1, 1, c.channels);
        for (int k = 0; k < c.channels; ++k) im.data[k] = c.bytes[k];
        const std::string name = "pixel" + std::to_string(c.channels) + ".png";
        ASSERT_EQ(save_image_file(im, dir / name), "");
        const unsigned texture = load_texture_file(cache, name, 1, false);
        ASSERT_NE(texture, 0u);
        glBindTexture(GL_TEXTURE_2D, texture);
        clear_to(0, 0, 0, 1);
        glBegin(GL_QUADS);
        // One coordinate at the centre of the single texel serves every vertex, so the whole quad
        // takes that texel's colour.
        glTexCoord2f(0.5f, 0.5f);
        for (auto [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) glVertex2i(x, y);
        glEnd();
        // An inner pixel of the 4 x 4 target, away from the quad's edges.
        EXPECT_EQ(pixel_at(1, 1), c.drawn) << c.channels;
    }
}

// A map squeezed eight times along its rows, as a sphere map is near a pole, with bands across the
// rows: mipmapping alone takes the level of the squeeze and smears the bands grey; filtered
// anisotropically they keep their contrast.
TEST_F(TextureCache, AnisotropicFilteringKeepsDetailAcrossASqueezedMap) {
    if (!GLEW_EXT_texture_filter_anisotropic) GTEST_SKIP() << "no anisotropic filtering here";
    image im;
    im.resize(512, 64, 1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 512; ++x) im.data[y * 512 + x] = (y / 4) % 2 ? 255 : 0;
    ASSERT_EQ(save_image_file(im, dir / "bands.png"), "");
    const unsigned texture = load_texture_file(cache, "bands.png", 1, false);
    ASSERT_NE(texture, 0u);
    draw_offscreen(64, 64);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Drawn into 64 x 64, the 512 columns are squeezed by 8 and the rows are not. Isotropic
    // mipmapping then picks level 3 (64 x 8). There each texel spans 8 rows, one black band and
    // one white band, which averages to grey.
    const auto band_contrast = [texture] {
        glBindTexture(GL_TEXTURE_2D, texture);
        clear_to(0, 0, 0, 1);
        glBegin(GL_QUADS);
        for (auto [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            glTexCoord2f(float(x + 1) / 2, float(y + 1) / 2);
            glVertex2i(x, y);
        }
        glEnd();
        int low = 255, high = 0;
        // Rows 8 to 55 of the middle column, clear of the quad's top and bottom edges.
        for (int y = 8; y < 56; ++y) {
            low = std::min(low, pixel_at(32, y).r);
            high = std::max(high, pixel_at(32, y).r);
        }
        return high - low;
    };
    EXPECT_LT(band_contrast(), 64) << "the bands are not smeared without it: the case shows nothing";
    // The same texture is drawn again once anisotropic filtering has been set on it.
    filter_anisotropically(texture);
    EXPECT_GT(band_contrast(), 192);
}

}  // namespace

namespace {

// Needs only the GL context that gl_test provides.
class MipmapTexture : public gl_test {};

// The format follows the channel count; an image of more channels than RGBA uploads nothing.
TEST_F(MipmapTexture, FormatByChannelsAndTrilinearRepeat) {
    struct row {
        int channels;
        GLenum size_query;
        bool uploaded;
    };
    // The size query fits each format: luminance for one channel, and alpha for two and four. Five
    // channels upload nothing, so level 0 has width 0, yet the filter and wrap are still set.
    for (const row& r : {row{1, GL_TEXTURE_LUMINANCE_SIZE, true}, row{2, GL_TEXTURE_ALPHA_SIZE, true},
                         row{4, GL_TEXTURE_ALPHA_SIZE, true}, row{5, GL_TEXTURE_RED_SIZE, false}}) {
        SCOPED_TRACE(r.channels);
        image im;
        im.resize(8, 8, r.channels);
        // 64 is the pixel count of the 8 x 8 image.
        std::fill(im.data, im.data + 64 * r.channels, 200);
        GLuint name = 0;
        glGenTextures(1, &name);
        create_mipmap_texture(name, im);
        GLint width = 0, size = 0, min_filter = 0, wrap = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        // Queries read the bound texture, so they see this name only if create_mipmap_texture
        // leaves it bound.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, r.size_query, &size);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(width, r.uploaded ? 8 : 0);
        if (r.uploaded) {
            EXPECT_GT(size, 0);
        }
        EXPECT_EQ(min_filter, GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(wrap, GL_REPEAT);
        glDeleteTextures(1, &name);
    }
}

// The smaller levels are made from the image: a 2 x 2 checker of black and white is grey at 1 x 1.
TEST_F(MipmapTexture, SmallerLevelsAverageTheImage) {
    image im;
    im.resize(2, 2, 1);
    // Two black and two white texels, so their mean is 127.5.
    const unsigned char checker[] = {0, 255, 255, 0};
    std::copy(checker, checker + 4, im.data);
    GLuint name = 0;
    glGenTextures(1, &name);
    create_mipmap_texture(name, im);
    unsigned char level1[4] = {};
    // Level 1 of a 2 x 2 image is its single 1 x 1 texel.
    glGetTexImage(GL_TEXTURE_2D, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, level1);
    EXPECT_NEAR(level1[0], 127, 2);
    glDeleteTextures(1, &name);
}

// Odd sides halve downwards, as the GL sizes its levels, and the chain still ends at 1 x 1.
TEST_F(MipmapTexture, OddSidesHalveDownToOneTexel) {
    image im;
    im.resize(5, 3, 3);
    std::fill(im.data, im.data + 45, 60);
    GLuint name = 0;
    glGenTextures(1, &name);
    create_mipmap_texture(name, im);
    // 5 x 3 halves down to 2 x 1, then 1 x 1; a side already at 1 stays 1.
    const int expected[][2] = {{5, 3}, {2, 1}, {1, 1}};
    for (int level = 0; level < 3; ++level) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, expected[level][0]) << level;
        EXPECT_EQ(height, expected[level][1]) << level;
    }
    unsigned char last[3] = {};
    glGetTexImage(GL_TEXTURE_2D, 2, GL_RGB, GL_UNSIGNED_BYTE, last);
    // Every texel is 60, so any average of them is 60 too.
    EXPECT_EQ(last[0], 60);
    glDeleteTextures(1, &name);
}

// An image wider than the GL's largest texture is halved until it fits, never dropped.
TEST_F(MipmapTexture, AnImageBeyondTheLimitIsHalvedToFit) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    image im;
    // Twice the limit wide and 2 rows high; one halving gives limit x 1.
    im.resize(2 * limit, 2, 1);
    // 2 * limit columns times 2 rows of one channel is 4 * limit bytes.
    std::fill(im.data, im.data + 4 * limit, 90);
    GLuint name = 0;
    glGenTextures(1, &name);
    create_mipmap_texture(name, im);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, limit);
    EXPECT_EQ(height, 1);
    glDeleteTextures(1, &name);
}

}  // namespace
