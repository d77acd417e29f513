/*
 * Tests model drawing on a 64 x 64 offscreen target: the GLSL program for each material kind, the
 * fixed-function path, making and deleting buffers, where material textures come from, and the GL
 * state left after drawing. SetUp writes four single-colour 4 x 4 textures into a scratch
 * spacecraft directory, sets an orthographic view with the model plane 2 units ahead, and clears
 * to CLEAR. Tests then load quads.obj or parse a short OBJ text into model_list and compare pixels
 * with colours worked out from the light and the material. build_programs must run before any GLSL
 * draw, and TearDown releases the programs and restores the directories.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../image_test_support.h"
#include "../model_test_support.h"
#include "formats/paths.h"
#include "gfx/model_drawing.h"
#include "gfx/model_gl_resources.h"
#include "gfx/shader_program.h"
#include "gfx/shader_programs.h"
#include "gfx/texture_cache.h"
#include "support/gl_test_context.h"

using namespace image_test;
using namespace model_test;

namespace {

using vec3 = vector3<float>;

// The ambient level passed to draw_model and given to light 0. A surface facing the light
// therefore gets 1 + AMBIENT, which is the factor the expectations use.
constexpr float AMBIENT = 0.25f;
// The light direction for draw_model. Along +z it meets the model plane's normals head on, giving
// full diffuse light.
const vec3 TOWARD_VIEWER{0, 0, 1};

// Pixel centres of the four squares of quads.obj on the 64 x 64 target.
struct probe {
    const char* name;
    int x, y;
};
constexpr probe FULL{"full", 16, 48}, TEXTURED{"textured", 48, 48}, NORMAL_MAP{"normal map", 16, 16},
    PLAIN{"plain", 48, 16};

// Clamps at 1 before scaling to 0 to 255, then rounds: 1.25 gives 255 and 0.25 gives 64.
int to_byte(float value) {
    return int(std::lround(std::min(value, 1.0f) * 255));
}

// Scales a byte colour by a light factor. For example, RUST's red of 153 times 1.25 gives 191.25,
// which rounds to 191.
rgba scaled(const rgba& c, float factor) {
    return {to_byte(c.r / 255.0f * factor), to_byte(c.g / 255.0f * factor), to_byte(c.b / 255.0f * factor),
            255};
}

rgba colour_of(const vec3& c, float factor) {
    return {to_byte(c.x * factor), to_byte(c.y * factor), to_byte(c.z * factor), 255};
}

// Compares red, green and blue within a tolerance, 3 by default. Alpha is not compared.
void expect_colour_near(const rgba& actual, const rgba& expected, const char* where, int tolerance = 3) {
    EXPECT_TRUE(std::abs(actual.r - expected.r) <= tolerance &&
                std::abs(actual.g - expected.g) <= tolerance && std::abs(actual.b - expected.b) <= tolerance)
        << where << ": " << actual << ", expected " << expected;
}

const rgba RUST{153, 51, 26, 255};
const rgba CLEAR{10, 20, 30, 255};

class ModelDrawing : public gl_test {
  protected:
    scratch_dir spacecraft, textures;

    void SetUp() override {
        gl_test::SetUp();
        // Stops if the base fixture failed, so nothing runs without a context.
        if (HasFatalFailure()) return;
        draw_offscreen(64, 64);
        global_texture_cache = {};
        model_list.clear();
        set_directory(directories[DIR_SPACECRAFT], spacecraft.path.string());
        set_directory(directories[DIR_TEXTURES], textures.path.string());
        write_texture("rust.png", RUST);
        // Read as a normal, (255, 128, 128) points along the surface's tangent rather than its
        // normal. This is why the FULL square gets ambient light only on the GLSL path.
        write_texture("tilted_n.png", {255, 128, 128, 255});
        write_texture("white.png", {255, 255, 255, 255});
        write_texture("dark.png", {50, 50, 50, 255});
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The range -1 to 1 maps onto 64 pixels, 32 per model unit. Translating to z = -2 puts the
        // model plane midway between the near plane at 1 and the far plane at 3.
        glOrtho(-1, 1, -1, 1, 1, 3);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -2);
        glEnable(GL_DEPTH_TEST);
        clear_to(CLEAR.r / 255.0f, CLEAR.g / 255.0f, CLEAR.b / 255.0f, 1);
    }

    void TearDown() override {
        model_list.clear();
        global_texture_cache = {};
        release_shader_programs();
        init_default_directories();
        gl_test::TearDown();
    }

    // Writes into the spacecraft directory whatever the name, as a 4 x 4 RGB image of one colour.
    void write_texture(const std::string& name, const rgba& colour) {
        image im;
        im.resize(4, 4, 3);
        for (int i = 0; i < 16; ++i) {
            im.data[i * 3] = static_cast<unsigned char>(colour.r);
            im.data[i * 3 + 1] = static_cast<unsigned char>(colour.g);
            im.data[i * 3 + 2] = static_cast<unsigned char>(colour.b);
        }
        ASSERT_EQ(save_image_file(im, spacecraft / name), "");
    }

    static void build_programs() {
        // GLSL drawing is tried only where the context offers OpenGL 3.1. The flag is global, and
        // the draw paths read it.
        glsl_available = GLEW_VERSION_3_1;
        ASSERT_TRUE(glsl_available) << "the GLSL path needs OpenGL 3.1";
        ASSERT_TRUE(build_model_programs());
    }

    // quads.obj in the model list with its GL resources, as start-up leaves it.
    model_mesh& load_quads(bool with_buffers) {
        model_list.emplace_back();
        EXPECT_TRUE(load_obj_file(model_fixture("quads.obj"), model_list.back().mesh));
        // Passing false leaves the vertex and index buffers unmade, which several tests check
        // through the buffer counts.
        load_model_list_gl_resources(with_buffers);
        return model_list.back().mesh;
    }

    // Light 0 along +z with full diffuse light and the test's ambient level, as the fixed path needs.
    static void set_fixed_light(float specular) {
        // The position is set under an identity modelview, so the direction is +z in eye space
        // despite the fixture's translation. GL stores light positions in eye coordinates.
        const float no_light[] = {0, 0, 0, 1}, white[] = {1, 1, 1, 1}, direction[] = {0, 0, 1, 0};
        const float ambient[] = {AMBIENT, AMBIENT, AMBIENT, 1},
                    highlight[] = {specular, specular, specular, 1};
        glPushMatrix();
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glPopMatrix();
        // The global ambient is zeroed, so the only ambient term is light 0's AMBIENT.
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, no_light);
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_SPECULAR, highlight);
        glEnable(GL_LIGHT0);
    }
};

TEST_F(ModelDrawing, EachMaterialKindDrawsWithItsProgram) {
    build_programs();
    model_mesh& mesh = load_quads(true);
    draw_model(mesh, TOWARD_VIEWER, true, &AMBIENT);
    // The normal map turns the normal into the tangent, perpendicular to the light: ambient only.
    expect_colour_near(pixel_at(FULL.x, FULL.y), scaled(RUST, AMBIENT), FULL.name);
    // The GLSL path does not clamp before the texture, so the textured square is RUST times 1.25:
    // red 191 and green 64.
    expect_colour_near(pixel_at(TEXTURED.x, TEXTURED.y), scaled(RUST, 1 + AMBIENT), TEXTURED.name);
    // The plain square, (0.2, 0.2, 0.6) times 1.25, comes to (0.25, 0.25, 0.75), which is (64, 64,
    // 191).
    expect_colour_near(pixel_at(NORMAL_MAP.x, NORMAL_MAP.y), colour_of({0.2f, 0.6f, 0.2f}, AMBIENT),
                       NORMAL_MAP.name);
    expect_colour_near(pixel_at(PLAIN.x, PLAIN.y), colour_of({0.2f, 0.2f, 0.6f}, 1 + AMBIENT), PLAIN.name);
}

TEST_F(ModelDrawing, TheFixedPathLightsTheSameMaterialsWithoutNormalMaps) {
    model_mesh& mesh = load_quads(false);
    EXPECT_EQ(mesh.vertex_buffers.count(), 0);
    set_fixed_light(0);
    draw_model(mesh, TOWARD_VIEWER, false, &AMBIENT);
    // The fixed path clamps the light to 1 before it modulates the texture.
    expect_colour_near(pixel_at(FULL.x, FULL.y), RUST, FULL.name);
    expect_colour_near(pixel_at(TEXTURED.x, TEXTURED.y), RUST, TEXTURED.name);
    // Without normal maps this square keeps its plain normal and gets the full 1 + AMBIENT. Its
    // largest channel is 0.6 times 1.25 = 0.75, so nothing clamps.
    expect_colour_near(pixel_at(NORMAL_MAP.x, NORMAL_MAP.y), colour_of({0.2f, 0.6f, 0.2f}, 1 + AMBIENT),
                       NORMAL_MAP.name);
    expect_colour_near(pixel_at(PLAIN.x, PLAIN.y), colour_of({0.2f, 0.2f, 0.6f}, 1 + AMBIENT), PLAIN.name);
}

TEST_F(ModelDrawing, ThePlainProgramFollowsThePhongFormula) {
    build_programs();
    model_list.emplace_back();
    model_mesh& mesh = model_list.back().mesh;
    const parsed p = parse_obj_text("v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvn 0 0 1\n"
                                    "usemtl shiny\nf 1//1 2//1 3//1 4//1\n");
    mesh = p.mesh;
    mtl shiny;
    shiny.Kd = {0.25f, 0.25f, 0.25f};
    shiny.Ks = {0.5f, 0.5f, 0.5f};
    shiny.Ns = 8;
    mesh.materials.push_back(shiny);
    mesh.groups[0].material = 0;
    const float ambient = 0.1f;
    draw_model(mesh, TOWARD_VIEWER, true, &ambient);
    for (const auto& [px, py] : {std::pair{48, 48}, std::pair{32, 32}, std::pair{5, 60}}) {
        // Eye-space position of the pixel centre; the reflected light runs along the normal.
        const float x = (px + 0.5f) / 32 - 1, y = (py + 0.5f) / 32 - 1;
        // The viewer is at the eye origin and the pixel lies at (x, y, -2). The direction to the
        // viewer therefore makes a cosine of 2 / sqrt(x² + y² + 4) with the normal, raised to the
        // power Ns = 8.
        const float highlight = std::pow(2 / std::sqrt(x * x + y * y + 4), 8.0f);
        // Kd 0.25 under 1.1 of light gives 0.275, plus Ks 0.5 times the highlight. At (32, 32), x
        // and y are 1/64, so the highlight is nearly 1 and the value is about 0.775, or 198.
        const float expected = (1 + ambient) * 0.25f + 0.5f * highlight;
        expect_colour_near(pixel_at(px, py), colour_of({expected, expected, expected}, 1), "phong", 2);
    }
}

TEST_F(ModelDrawing, TheFixedSpecularMapIsAddedOverTheDiffuseDrawing) {
    model_list.emplace_back();
    model_mesh& mesh = model_list.back().mesh;
    mesh = parse_obj_text("v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvn 0 0 1\n"
                          "usemtl m\nf 1/1/1 2/1/1 3/1/1 4/1/1\n")
               .mesh;
    mtl m;
    m.map_Kd = "dark.png";
    m.map_Ks = "white.png";
    m.Ns = 1;
    mesh.materials.push_back(m);
    mesh.groups[0].material = 0;
    // Loaded without buffers, yet the material still gets both its diffuse and its specular
    // texture.
    load_model_list_gl_resources(false);
    ASSERT_NE(mesh.materials[0].specular_texture, 0u);
    set_fixed_light(0.25f);
    draw_model(mesh, TOWARD_VIEWER, false, &AMBIENT);
    // dark (50) lit to full, plus the white specular map under a light of 0.25 (64).
    expect_colour_near(pixel_at(32, 32), {114, 114, 114, 255}, "diffuse and specular");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The state that the model routines touch, read through the GL.
std::vector<int> model_related_state() {
    std::vector<int> state;
    for (GLenum what : {GL_BLEND, GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_CULL_FACE})
        state.push_back(glIsEnabled(what));
    for (GLenum what : {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA,
                        GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK, GL_CURRENT_PROGRAM, GL_ACTIVE_TEXTURE,
                        GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING, GL_VERTEX_ARRAY_BINDING})
        state.push_back(gl_integer(what));
    GLint active = 0;
    // Reading per-unit state means switching units, so the active unit is saved here and restored
    // after the loop. Otherwise the read itself would change GL_ACTIVE_TEXTURE.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2}) {
        glActiveTexture(unit);
        state.push_back(gl_integer(GL_TEXTURE_BINDING_2D));
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        state.push_back(mode);
    }
    glActiveTexture(GLenum(active));
    for (GLuint location = 0; location < 4; ++location) {
        GLint enabled = 0;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        state.push_back(enabled);
    }
    float material[4];
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_SHININESS}) {
        glGetMaterialfv(GL_FRONT, what, material);
        // Material values are scaled by 1000 into ints. Shininess has one value and the others
        // have four.
        for (int k = 0; k < (what == GL_SHININESS ? 1 : 4); ++k) state.push_back(int(material[k] * 1000));
    }
    return state;
}

TEST_F(ModelDrawing, DrawingLeavesTheGlStateAsItFoundIt) {
    build_programs();
    model_mesh& mesh = load_quads(true);
    mesh.materials[3].map_Ks = "white.png";  // the fixed path then makes its additive pass
    mesh.materials[3].load_textures();
    set_fixed_light(0.5f);

    // A state unlike the one the model routines set.
    GLuint texture = load_texture_file("dark.png", 1, false);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDepthFunc(GL_LESS);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // A program, a vertex array with attribute 3 enabled, a buffer and a texture on unit 1 are all
    // left bound. A draw that resets rather than restores them would then show a difference.
    use_program(flat_texture_program);
    GLuint vertex_array = 0;
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    glEnableVertexAttribArray(3);
    const float material[] = {0.3f, 0.4f, 0.5f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material);

    const std::vector<int> before = model_related_state();
    draw_model(mesh, TOWARD_VIEWER, true, &AMBIENT);
    EXPECT_EQ(model_related_state(), before) << "GLSL path";
    draw_model(mesh, TOWARD_VIEWER, false, &AMBIENT);
    EXPECT_EQ(model_related_state(), before) << "fixed path";
    // The flat drawing uses the texture already bound. It is bound here on unit 1, which is still
    // the active unit.
    glBindTexture(GL_TEXTURE_2D, texture);
    draw_model_shader(mesh, 1, 0, 0, 1, 1);
    EXPECT_EQ(model_related_state(), before) << "flat";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertex_array);
    glDeleteBuffers(1, &buffer);
}

TEST_F(ModelDrawing, GroupsWithoutAWholeFaceOrAKnownMaterialDrawNothing) {
    build_programs();
    model_list.emplace_back();
    model_mesh& mesh = model_list.back().mesh;
    // The first face comes before any usemtl, and the second names a material the mesh does not
    // define.
    mesh = parse_obj_text("v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvn 0 0 1\n"
                          "f 1//1 2//1 3//1 4//1\n"  // before any material
                          "usemtl unknown\nf 1//1 3//1 4//1\n")
               .mesh;
    mesh.materials.resize(1);
    mesh.materials[0].Kd = {1, 1, 1};
    faces two_indices;
    two_indices.material = 0;
    // Two indices make no whole triangle or quad, so create_model_buffers makes neither buffer for
    // this group.
    two_indices.triangles = {0, 1};
    mesh.groups.push_back(two_indices);
    create_model_buffers(mesh);
    EXPECT_EQ(mesh.groups.back().triangle_buffer.count(), 0);
    EXPECT_EQ(mesh.groups.back().quad_buffer.count(), 0);
    // The first group's quad still gets a buffer. Only the draw must skip that group, because it
    // has no known material.
    EXPECT_EQ(mesh.groups[0].quad_buffer.count(), 1);
    set_fixed_light(0);
    for (bool glsl : {true, false}) {
        draw_model(mesh, TOWARD_VIEWER, glsl, &AMBIENT);
        for (const probe& at : {FULL, TEXTURED, NORMAL_MAP, PLAIN})
            EXPECT_EQ(pixel_at(at.x, at.y), CLEAR) << at.name << (glsl ? " GLSL" : " fixed");
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ModelDrawing, WithoutGlslNoBufferIsMadeAndTheFixedPathDraws) {
    // With GLSL marked unavailable, even passing true to draw_model must neither make buffers nor
    // use programs.
    glsl_available = false;
    model_mesh& mesh = load_quads(false);
    EXPECT_EQ(mesh.vertex_buffers.count(), 0);
    for (const faces& group : mesh.groups) EXPECT_EQ(group.quad_buffer.count(), 0);
    set_fixed_light(0);
    draw_model(mesh, TOWARD_VIEWER, true, &AMBIENT);  // no programs: the fixed path all the same
    EXPECT_EQ(mesh.vertex_buffers.count(), 0);
    expect_colour_near(pixel_at(PLAIN.x, PLAIN.y), colour_of({0.2f, 0.2f, 0.6f}, 1 + AMBIENT), PLAIN.name);
}

TEST_F(ModelDrawing, MaterialTexturesComeFromTheSpacecraftDirectory) {
    // A white rust.png in the textures directory would show as white if material textures were
    // looked up there.
    write_bytes(textures / "rust.png", read_bytes(spacecraft / "white.png"));
    // Without this file the material that names it keeps bump_texture at 0.
    std::filesystem::remove(spacecraft / "tilted_n.png");
    model_mesh& mesh = load_quads(true);
    EXPECT_EQ(mesh.vertex_buffers.count(), 4);
    for (const faces& group : mesh.groups) EXPECT_EQ(group.quad_buffer.count(), 1);
    const mtl& full = mesh.materials[0];
    EXPECT_NE(full.diffuse_texture, 0u);
    EXPECT_EQ(full.specular_texture, 0u);  // no name
    EXPECT_EQ(full.bump_texture, 0u);      // missing file
    // Materials 0 and 1 both name rust.png, so they share the one cached texture name.
    EXPECT_EQ(mesh.materials[1].diffuse_texture, full.diffuse_texture);
    // Loading from the spacecraft directory does not move the cache away from the textures
    // directory.
    EXPECT_EQ(global_texture_cache.directory.directory, directories[DIR_TEXTURES].directory);

    // The spacecraft's rust.png, not the white one of the textures directory.
    glBindTexture(GL_TEXTURE_2D, full.diffuse_texture);
    unsigned char texel[4 * 4 * 3];
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    EXPECT_EQ((rgba{texel[0], texel[1], texel[2], 255}), RUST);
}

TEST_F(ModelDrawing, AModelLoadedAfterStartUpGetsItsBuffersWhenFirstDrawn) {
    build_programs();
    model_mesh& mesh = load_quads(false);
    ASSERT_EQ(mesh.vertex_buffers.count(), 0);
    // The first GLSL draw of a mesh without buffers makes all four.
    draw_model(mesh, TOWARD_VIEWER, true, &AMBIENT);
    EXPECT_EQ(mesh.vertex_buffers.count(), 4);
    expect_colour_near(pixel_at(PLAIN.x, PLAIN.y), colour_of({0.2f, 0.2f, 0.6f}, 1 + AMBIENT), PLAIN.name);
    // Deleting sets both the vertex buffer count and every group's quad buffer count back to 0.
    delete_model_buffers(mesh);
    EXPECT_EQ(mesh.vertex_buffers.count(), 0);
    for (const faces& group : mesh.groups) EXPECT_EQ(group.quad_buffer.count(), 0);
}

TEST_F(ModelDrawing, TheFlatProgramPlacesTheModelInClipSpaceWithTheBoundTexture) {
    build_programs();
    model_mesh& mesh = load_quads(true);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, find_cached_texture(global_texture_cache, "rust.png"));
    // Scaled to half and moved right by half a model unit: x from -0.25 to 0.75, y from -0.5 to 0.5.
    draw_model_shader(mesh, 0.5f, 0.5f, 0, 1, 1);
    // At 32 pixels per unit from -1, x from -0.25 to 0.75 covers pixels 24 to 56, and y from -0.5
    // to 0.5 covers pixels 16 to 48. Pixels 20 and 58 across, and 52 up, fall outside.
    EXPECT_EQ(pixel_at(40, 32), RUST);
    EXPECT_EQ(pixel_at(28, 32), RUST);
    EXPECT_EQ(pixel_at(20, 32), CLEAR);
    EXPECT_EQ(pixel_at(58, 32), CLEAR);
    EXPECT_EQ(pixel_at(40, 52), CLEAR);
}

}  // namespace
