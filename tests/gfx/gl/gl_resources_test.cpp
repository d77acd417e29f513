/*
 * Tests the graphics set-up, run in the order set_up_gfx gives, against scratch data and textures
 * directories. It checks the GL base state and lights left behind, which textures load from which
 * directory, the display-mode fallback without frame buffers, and the sprite display lists. SetUp
 * points the directory table at the scratch directories, empties the texture cache and disables
 * shaders. TearDown undoes each of these and clears model_list, so no global changes reach the
 * next test.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../image_test_support.h"
#include "../model_test_support.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "gfx/gl_resources.h"
#include "gfx/model_mesh.h"
#include "gfx/obj_file.h"
#include "gfx/shader_programs.h"
#include "gfx/texture_cache.h"
#include "support/gl_test_context.h"

using namespace image_test;

namespace {

class GlResources : public gl_test {
  protected:
    // Fresh directories for the data and textures entries of the directory table. Each test writes
    // the files it needs into them.
    scratch_dir data, textures;

    void SetUp() override {
        gl_test::SetUp();
        // The GLSL programs have tests of their own; here the set-up only passes their gate.
        global_settings.system.shaders_disabled = true;
        // Emptied so that textures cached by an earlier test cannot satisfy a lookup here.
        global_texture_cache = {};
        set_directory(directories[DIR_DATA], data.path.string());
        set_directory(directories[DIR_TEXTURES], textures.path.string());
    }

    void TearDown() override {
        model_list.clear();
        global_settings.system.shaders_disabled = false;
        global_texture_cache = {};
        // Restores the directory table that SetUp and the spacecraft test changed.
        init_default_directories();
        gl_test::TearDown();
    }

    // Writes a small patterned PNG. A non-empty string from save_image_file fails the test.
    void write_png(const scratch_dir& dir, const std::string& name) {
        image im;
        fill_pattern(im, 16, 2, 4);
        ASSERT_EQ(save_image_file(im, dir / name), "");
    }
};

// Graphics' own part of the set-up, in the order the shell runs it between the other layers' parts.
void set_up_gfx() {
    init_gl_state();
    open_shader_gate();
    init_shader_programs();
    init_gl_lights();
    create_sprite_display_lists();
    // Texture loading is begun before the galaxy, marker and logo loads and finished after them by
    // finish_gl_set_up.
    begin_texture_loading();
    load_galaxy_class_texture();
    load_marker_models_and_logo();
    finish_gl_set_up();
}

// Reads the four floats of one light parameter. GL keeps positions in eye coordinates, and this
// returns them that way.
std::vector<float> light(GLenum light, GLenum what) {
    std::vector<float> value(4);
    glGetLightfv(light, what, value.data());
    return value;
}

// Without GLSL the models get their material textures, from the spacecraft directory, and no buffers.
TEST_F(GlResources, SetUpLoadsTheModelsMaterialTextures) {
    scratch_dir spacecraft;
    // Material textures resolve against the spacecraft directory, so rust.png is written only
    // there.
    set_directory(directories[DIR_SPACECRAFT], spacecraft.path.string());
    write_png(spacecraft, "rust.png");
    model_list.emplace_back();
    ASSERT_TRUE(load_obj_file(model_test::model_fixture("quads.obj"), model_list.back().mesh));
    set_up_gfx();
    const model_mesh& mesh = model_list.back().mesh;
    EXPECT_NE(mesh.materials[0].diffuse_texture, 0u);
    EXPECT_EQ(mesh.vertex_buffers.count(), 0);
}

// The enables, blend function, pack and unpack alignment of 1, hints, back read and draw buffers,
// clear values and point size are what the set-up must leave. The maximum frame-buffer size must
// also be square and non-zero.
TEST_F(GlResources, BaseStateAfterSetUp) {
    set_up_gfx();
    for (GLenum on : {GL_DEPTH_TEST, GL_BLEND, GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_LIGHT0})
        EXPECT_TRUE(glIsEnabled(on)) << on;
    for (GLenum off : {GL_TEXTURE_2D, GL_LIGHT1, GL_LIGHT2, GL_LIGHTING, GL_CULL_FACE})
        EXPECT_FALSE(glIsEnabled(off)) << off;
    EXPECT_EQ(gl_integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(gl_integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(gl_integer(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(gl_integer(GL_PACK_ALIGNMENT), 1);
    EXPECT_EQ(gl_integer(GL_POINT_SMOOTH_HINT), GL_DONT_CARE);
    EXPECT_EQ(gl_integer(GL_LINE_SMOOTH_HINT), GL_NICEST);
    EXPECT_EQ(gl_integer(GL_READ_BUFFER), GL_BACK);
    EXPECT_EQ(gl_integer(GL_DRAW_BUFFER), GL_BACK);
    EXPECT_EQ(gl_integer(GL_SHADE_MODEL), GL_SMOOTH);
    float clear[4], depth = 0, point_size = 0;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    glGetFloatv(GL_POINT_SIZE, &point_size);
    EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(point_size, 1);
    EXPECT_FALSE(gl_version_string.empty());
    EXPECT_TRUE(fbo_supported);
    EXPECT_GT(max_framebuffer_size.width, 0);
    EXPECT_EQ(max_framebuffer_size.width, max_framebuffer_size.height);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlResources, LightsTakeTheirValuesAndTheAmbientSetting) {
    // The ambient setting is raised only around set_up_gfx and restored straight after, so only
    // the set-up sees 0.25.
    const float saved = global_settings.lighting.ambient;
    global_settings.lighting.ambient = 0.25f;
    set_up_gfx();
    global_settings.lighting.ambient = saved;
    std::vector<float> model_ambient(4);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model_ambient.data());
    // The global model ambient is zeroed, and the 0.25 setting appears instead as light 0's own
    // ambient.
    EXPECT_EQ(model_ambient, (std::vector<float>{0, 0, 0, 1}));
    const struct {
        GLenum light, what;
        std::vector<float> value;
    } cases[] = {
        {GL_LIGHT0, GL_AMBIENT, {0.25f, 0.25f, 0.25f, 1}},
        {GL_LIGHT0, GL_DIFFUSE, {1, 1, 1, 1}},
        {GL_LIGHT0, GL_SPECULAR, {1, 1, 1, 1}},
        {GL_LIGHT0, GL_POSITION, {0, 0, 1, 0}},  // the GL default
        {GL_LIGHT1, GL_AMBIENT, {0.5f, 0.5f, 0.5f, 1}},
        {GL_LIGHT1, GL_DIFFUSE, {0.5f, 0.5f, 0.5f, 1}},
        {GL_LIGHT1, GL_SPECULAR, {0, 0, 0, 1}},  // the GL default of lights other than 0
        {GL_LIGHT1, GL_POSITION, {0, 0, 1, 0}},
        {GL_LIGHT2, GL_AMBIENT, {0.55f, 0.55f, 0.55f, 1}},
        {GL_LIGHT2, GL_DIFFUSE, {0.99f, 0.99f, 0.99f, 1}},
        {GL_LIGHT2, GL_POSITION, {0, 0, 0, 1}},
    };
    // Light 2's position has w = 1, which makes it a point light at the eye origin. The others
    // have w = 0, which makes them directions along +z.
    for (const auto& c : cases)
        EXPECT_EQ(light(c.light, c.what), c.value) << "light " << c.light - GL_LIGHT0 << ", " << c.what;
}

// The logo comes from the data directory without moving the cache there: the body maps that load at
// their first draw, after set-up, are looked for in the cache's directory.
TEST_F(GlResources, TexturesComeFromTheirDirectoriesAndTheCacheStaysAtTheTextures) {
    // The galaxy and marker textures must come from the textures directory and the logo from the
    // data directory. All three end up in the one cache, found by file name.
    write_png(textures, "galaxy_class.png");
    write_png(textures, "KESO_marker.png");
    write_png(data, "quvo_logo.png");
    set_up_gfx();
    EXPECT_NE(galaxy_class_texture, 0u);
    EXPECT_NE(marker_texture, 0u);
    EXPECT_NE(logo_texture, 0u);
    EXPECT_EQ(find_cached_texture(global_texture_cache, "quvo_logo.png"), logo_texture);
    EXPECT_EQ(global_texture_cache.directory.directory, directories[DIR_TEXTURES].directory);
    // Exactly the three files written above.
    EXPECT_EQ(global_texture_cache.textures.size(), 3u);
}

TEST_F(GlResources, MissingTexturesLeaveTheirNamesZero) {
    write_png(data, "galaxy_class.png");  // in the wrong directory
    set_up_gfx();
    EXPECT_EQ(galaxy_class_texture, 0u);
    EXPECT_EQ(marker_texture, 0u);
    EXPECT_EQ(logo_texture, 0u);
    EXPECT_TRUE(global_texture_cache.textures.empty());
}

// Of the modes tried, only 5 and 6 depend on frame buffers and drop to 0 without them. Modes 4 and
// 1 stay, and with frame buffers 5 and 6 stay too.
TEST_F(GlResources, DisplayModesThatNeedFrameBuffersFallBackWithoutThem) {
    const struct {
        bool fbo;
        int mode, after;
    } cases[] = {{false, 5, 0}, {false, 6, 0}, {false, 4, 4}, {false, 1, 1}, {true, 5, 5}, {true, 6, 6}};
    for (const auto& c : cases) {
        fbo_supported = c.fbo;
        mode_array[MODE_DISPMODE] = c.mode;
        apply_display_mode_fallback();
        EXPECT_EQ(mode_array[MODE_DISPMODE], c.after) << c.fbo << " " << c.mode;
    }
    // The mode goes back to 0 so it does not carry into later tests.
    mode_array[MODE_DISPMODE] = 0;
}

// The texture is 8 texels by 1, one colour per cell, with nearest filtering and GL_REPLACE. List
// base + k must therefore map the whole sprite onto cell k alone, and the three sampled pixels
// across the target all show cell k's colour.
TEST_F(GlResources, SpriteListKDrawsCellKOfAnEightCellTexture) {
    set_up_gfx();
    ASSERT_NE(sprite_list_base, 0u);
    const unsigned char cells[8][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},
                                       {255, 0, 255}, {0, 255, 255}, {128, 64, 32}, {255, 255, 255}};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 8, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, cells);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_DEPTH_TEST);
    draw_offscreen(16, 16);
    for (int k = 0; k < 8; ++k) {
        clear_to(0, 0, 0, 0);
        glCallList(sprite_list_base + k);
        for (auto [x, y] : {std::pair{1, 1}, {8, 8}, {14, 14}})
            EXPECT_EQ(pixel_at(x, y), (rgba{cells[k][0], cells[k][1], cells[k][2], 255})) << k;
    }
}

}  // namespace
