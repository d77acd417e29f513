// The planet drawer under a GL context: which globe path each body and size takes (the surface
// services replaced by recorders), the fixed-function ring after a ringed globe, a lit globe's
// Sun side, and the ring textures' levels as the driver holds them.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/seam.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/shader_programs.h"
#include "script/switches.h"
#include "solar/particle_ring.h"
#include "solar/planet_drawing.h"
#include "solar/planet_positions.h"
#include "solar/planet_surface_services.h"
#include "solar/planet_tables.h"
#include "solar/planets.h"
#include "solar/ring_textures.h"
#include "support/gl_test_context.h"
#include "support/silent_seams.h"

namespace {

// Side in pixels of the square off-screen target; the pixel checks measure from its centre, size /
// 2 = 64.
constexpr int size = 128;
// Indices into planets and planet_positions as the tests use them; Mercury is 0, Venus 1 and
// Uranus 6, written as literals in their tests.
constexpr int EARTH = 2, MARS = 3, SATURN = 5;

// Log that each recording surface service appends to. Tests compare the whole sequence, so both
// the order and the count of calls matter. SetUp and the tests clear it before each drawing that
// is checked.
std::vector<std::string> calls;
// The value the recording draw_ring_particles returns. False reports the shader ring as not drawn,
// and the drawer then goes on to the ring shadow table. SetUp resets it to true.
bool ring_particles_drawn = true;

// The recording draw_topography ignores its pointer, so only its being non-null matters. The
// static marker gives a stable address that outlives every test.
TopoSphere* fake_topography() {
    static int marker;
    return reinterpret_cast<TopoSphere*>(&marker);
}

class PlanetDrawing : public gl_test {
  protected:
    // The guard is bound to planet_surface_calls, which SetUp fills with recorders below; it is
    // declared before SetUp runs.
    seam_guard<planet_surface_services> services{planet_surface_calls};
    // These globals are changed by set_shaders and by tests, so their values are saved here and
    // put back in TearDown.
    bool saved_glsl = glsl_available;
    float saved_ambient = global_settings.lighting.ambient;

    void SetUp() override {
        gl_test::SetUp();
        calls.clear();
        ring_particles_drawn = true;
        planets.clear();
        ring_list.clear();
        // Rebuilds planets in table order, so planets[i] matches planet_positions[i]. A row whose
        // ring index is negative gets no ring.
        for (int i = 0; i < PLANET_COUNT; ++i) {
            const planet_row& row = planet_rows[i];
            planets.emplace_back(row.key, row.radius, row.flattening, row.texture, row.normal_map);
            if (row.ring >= 0) {
                const ring_row& r = ring_rows[row.ring];
                planets.back().ring = add_ring(r.inner_radius, r.outer_radius, r.value, r.texture);
            }
        }
        clear_all_switches();
        // Zoom mode 0 and cleared switches give each test the same starting view and no eclipse or
        // other optional layers.
        set_mode_if_valid(ZOOM, 0);
        clear_color_table();
        // Restores every default colour after clear_color_table, so colour lookups made while
        // drawing find their keys.
        for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
        sun_position = {};
        // Puts planet k at (k + 1) AU along -x from the Sun at the origin. For example, the Earth
        // (k = 2) sits at -3 AU, so its Sun side faces +x.
        for (int k = 0; k < PLANET_COUNT; ++k) planet_positions[k] = {-AU_IN_PC_EXACT * (k + 1), 0, 0};
        auto& s = planet_surface_calls;
        s.draw_topography = [](TopoSphere*, const kvl_draw_struct&, int) { calls.push_back("topography"); };
        // Records whether the Hapke law was asked for, and returns true so the drawer treats the
        // globe as drawn.
        s.draw_body_ellipsoid = [](bool hapke, const body_shading&, float, float, float, float) {
            calls.push_back(hapke ? "hapke ellipsoid" : "ellipsoid");
            return true;
        };
        s.draw_sphere_mesh_shaded = [](int variant, const body_shading&, float shift, const float*,
                                       const float*, float) {
            // std::to_string prints a float with six decimals, so a shift of 0.5 appears as "shift
            // 0.500000" in the expectations.
            calls.push_back("sphere variant " + std::to_string(variant) + " shift " + std::to_string(shift));
            return true;
        };
        s.draw_rings = [](const body_shading&, const particle_ring&, unsigned) {
            calls.push_back("globe with ring shadow");
            return true;
        };
        s.draw_ring_particles = [](const body_shading&, bool near, const float*) {
            calls.push_back(near ? "ring particles near" : "ring particles");
            return ring_particles_drawn;
        };
        s.update_ring_shadow_table = [](particle_ring&, const kvl_draw_struct& view, const body_shading&) {
            // Records the view's main_mode so a test can check which view was handed through;
            // MODE_MAIN_SPACE shows as "mode 1" in the expectations.
            calls.push_back("ring shadow table, mode " + std::to_string(view.main_mode));
        };
        s.attenuation_to_point = [](const vector3<double>&, const vector3<double>&, const vector3<double>&,
                                    double, double, double, int) {
            calls.push_back("glint attenuation");
            return vector3<float>{1, 1, 1};
        };
        s.draw_earth_glint = [](const kvl_draw_struct&, int index, const float*) {
            calls.push_back("glint mesh " + std::to_string(index));
        };
        // The sky value is truncated to int, so any value below 1 reads as "sky 0".
        s.draw_planet_shadows = [](const kvl_draw_struct& context, int index, double sky) {
            calls.push_back("shadows " + std::to_string(index) + " mode " +
                            std::to_string(context.main_mode) + " sky " + std::to_string(int(sky)));
        };
        // The frustum spans ±1 at the near plane 1, so a point x / z units off-axis lands (x / z)
        // * 64 pixels from the centre.
        draw_offscreen(size, size);
        clear_to(0, 0, 0, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -1, 1, 1, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    void TearDown() override {
        glsl_available = saved_glsl;
        global_settings.lighting.ambient = saved_ambient;
        planets.clear();
        ring_list.clear();
        clear_all_switches();
        gl_test::TearDown();
    }

    // Sets both the GLSL flag and the shader switch, so the drawer sees shaders as both available
    // and enabled, or as neither.
    static void set_shaders(bool on) {
        glsl_available = on;
        set_switch_bit(SWITCH_ENABLE_SHADER, on);
    }

    // The body drawn one unit large, `distance` units in front of the eye.
    static void draw_body(int index, double ratio, int main_mode = MODE_MAIN_SPACE) {
        // 1 / ratio is the distance: ratio 0.12 puts the body 8.33 units away and 0.2 puts it 5
        // units away. The same offset goes to draw_planet_body as the body's position.
        kvl_draw_struct context;
        context.main_mode = main_mode;
        // Push and pop leave the modelview at identity, so several draw_body calls in one test
        // don't stack their translations.
        glPushMatrix();
        glTranslated(0, 0, -1 / ratio);
        draw_planet_body(context, index, {0, 0, -1 / ratio}, ratio, false);
        glPopMatrix();
    }
};

TEST_F(PlanetDrawing, MarsTakesTheTopographyAboveSixAndAHalfDegrees) {
    planets[MARS].topography = fake_topography();
    // Ratio 0.12 is about 6.9 degrees when read as radians and 0.11 about 6.3, either side of the
    // six-and-a-half degrees in the test's name. With shaders off, the globe below that size goes
    // through no recorded service.
    for (bool shaders : {true, false}) {
        SCOPED_TRACE(shaders);
        set_shaders(shaders);
        calls.clear();
        draw_body(MARS, 0.12);
        EXPECT_EQ(calls, std::vector<std::string>{"topography"});
        calls.clear();
        draw_body(MARS, 0.11);
        EXPECT_EQ(calls, shaders ? std::vector<std::string>{"ellipsoid"} : std::vector<std::string>{});
    }
    // The loop ended with set_shaders(false), so this drawing runs with shaders off.
    planets[MARS].topography = nullptr;
    calls.clear();
    draw_body(MARS, 0.5);
    EXPECT_EQ(calls, std::vector<std::string>{}) << "without topography, shaders off: the plain ellipsoid";
}

TEST_F(PlanetDrawing, MercuryAsksForTheHapkeLawOnlyForItself) {
    set_shaders(true);
    // Both bodies reach draw_body_ellipsoid with shaders on, and only body 0 passes hapke as true.
    draw_body(0, 0.05);
    draw_body(1, 0.05);
    EXPECT_EQ(calls, (std::vector<std::string>{"hapke ellipsoid", "ellipsoid"}));
}

TEST_F(PlanetDrawing, TheEarthHasItsLayersOnlyInTheSpaceView) {
    set_shaders(false);
    // With shaders off the Earth's globe records nothing; only its glint layer does, first the
    // attenuation and then the mesh for index 2.
    draw_body(EARTH, 0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"glint attenuation", "glint mesh 2"}));
    calls.clear();
    planets[EARTH].topography = fake_topography();
    draw_body(EARTH, 0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"topography", "glint attenuation", "glint mesh 2"}));
    calls.clear();
    // In the planetarium view the glint calls vanish and only the topography remains.
    draw_body(EARTH, 0.2, MODE_MAIN_PLANETARIUM);
    EXPECT_EQ(calls, std::vector<std::string>{"topography"}) << "the generic path, topography at 0.2";
}

TEST_F(PlanetDrawing, SaturnTakesTheRingShadersOrTheFixedFunctionRing) {
    set_shaders(true);
    // With shaders on Saturn takes sphere variant 1 with shift 0.5, and then its particle ring.
    draw_body(SATURN, 0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"sphere variant 1 shift 0.500000", "ring particles"}));

    calls.clear();
    ring_particles_drawn = false;  // the ring shader not there: the fixed-function ring instead
    draw_body(SATURN, 0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"sphere variant 1 shift 0.500000", "ring particles",
                                               "ring shadow table, mode 1"}));

    calls.clear();
    set_shaders(false);
    // With shaders off the globe is drawn through draw_rings, and the fixed-function ring's shadow
    // table follows it.
    draw_body(SATURN, 0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"globe with ring shadow", "ring shadow table, mode 1"}));

    calls.clear();
    draw_body(6, 0.2);  // Uranus: always the fixed-function ring
    EXPECT_EQ(calls, (std::vector<std::string>{"globe with ring shadow", "ring shadow table, mode 1"}));
}

TEST_F(PlanetDrawing, EclipseShadowsAreAskedForWithTheViewAfterTheGlobe) {
    set_shaders(false);
    set_switch_bit(SWITCH_ECLIPSE_DISP, true);
    draw_body(EARTH, 0.2);
    draw_body(SATURN, 0.2);
    // Each body's shadows come right after its globe, and before Saturn's ring table, with the
    // view's mode 1 and a sky value under 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"glint attenuation", "glint mesh 2", "shadows 2 mode 1 sky 0",
                                               "globe with ring shadow", "shadows 5 mode 1 sky 0",
                                               "ring shadow table, mode 1"}));
}

TEST_F(PlanetDrawing, TheFixedFunctionRingShowsBesideTheGlobe) {
    set_shaders(false);
    // The silent draw_rings draws no globe, so the lit pixels checked below come from the
    // fixed-function ring alone.
    planet_surface_calls.draw_rings = surfaces_drawing_nothing().draw_rings;  // the plain globe
    global_settings.lighting.ambient = 0.2f;
    // Seen from above the ring plane with the Sun above it too: the ring lies round the globe.
    planet_positions[SATURN] = {0, 0, -1};
    draw_body(SATURN, 0.25);
    // At ratio 0.25 each unit of 1.8 and 2.6 is 16 pixels, so the ring is sampled 28 pixels and
    // the gap 41 pixels right of the centre, at x = 92 and x = 105.
    const rgba ring = pixel_at(size / 2 + int(size / 2 * 0.25 * 1.8), size / 2);
    const rgba gap = pixel_at(size / 2 + int(size / 2 * 0.25 * 2.6), size / 2);
    EXPECT_GT(ring.r + ring.g + ring.b, 60) << ring;
    EXPECT_EQ(gap.r + gap.g + gap.b, 0) << gap;
}

TEST_F(PlanetDrawing, ALitEarthIsBrighterOnTheSunSide) {
    set_shaders(false);
    global_settings.lighting.ambient = 0;
    planet_positions[EARTH] = {-AU_IN_PC_EXACT, 0, 0};  // light from +x
    const double s = 1;
    // pull_in divides s by the Earth's radius in parsecs (radius in km times KM_IN_PC_EXACT),
    // scaling the body to s = 1 unit, drawn 4 units in front of the eye.
    kvl_object entry(OBJECT_PLANET, EARTH, 0, 1);
    entry.offset = {0, 0, -4};
    entry.pull_in = s / (planets[EARTH].radius * KM_IN_PC_EXACT);
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    draw_planet_entry(context, 0, entry, false);
    // Samples 10 pixels either side of the centre, on the +x side facing the Sun and on the -x
    // side away from it.
    const rgba sun_side = pixel_at(size / 2 + 10, size / 2);
    const rgba night_side = pixel_at(size / 2 - 10, size / 2);
    EXPECT_GT(sun_side.r, 100) << sun_side;
    EXPECT_LT(night_side.r + 40, sun_side.r) << night_side;
    // The drawer leaves lighting and 2D texturing off and blending on for what is drawn after it.
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

class RingTextures : public gl_test {
  protected:
    // The test points the data directory at the fixtures, so its slot is saved here and restored
    // in TearDown.
    directory_slot saved = directories[DIR_DATA];
    void TearDown() override {
        directories[DIR_DATA] = saved;
        gl_test::TearDown();
    }
    // Binds the texture as 1D and reads back its width at a level; a level that was never defined
    // reads as width 0.
    static int level_width(unsigned texture, int level) {
        glBindTexture(GL_TEXTURE_1D, texture);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_1D, level, GL_TEXTURE_WIDTH, &width);
        return width;
    }
};

TEST_F(RingTextures, LevelsHalveFrom2048) {
    set_directory(directories[DIR_DATA], std::string(KVL_FIXTURES_DIR) + "/solar/rings");
    load_saturn_ring_textures();
    ASSERT_NE(ring_tau_texture, 0u);
    ASSERT_NE(ring_color_texture, 0u);
    // The tau levels run from 2048 down to 2048 >> 9 = 4 texels, and level 10 is absent. The
    // colour levels go on down to level 11, a single texel.
    for (int level = 0; level <= 9; ++level)
        EXPECT_EQ(level_width(ring_tau_texture, level), 2048 >> level) << level;
    EXPECT_EQ(level_width(ring_tau_texture, 10), 0);
    for (int level = 0; level <= 11; ++level)
        EXPECT_EQ(level_width(ring_color_texture, level), 2048 >> level) << level;
    glBindTexture(GL_TEXTURE_1D, ring_tau_texture);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_R32F);
    float level9[4] = {};
    // Level 9 has 2048 >> 9 = 4 texels, which is exactly the size of the array read into.
    glGetTexImage(GL_TEXTURE_1D, 9, GL_RED, GL_FLOAT, level9);
    // The fixture rises evenly from -1 to 7: the first quarter is mostly clamped at 0.
    EXPECT_LT(level9[0], level9[1]);
    EXPECT_GT(level9[3], 0.9f);
    // Checks that no GL call in the whole sequence, loading included, raised an error.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
