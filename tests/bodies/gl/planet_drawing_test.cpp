// The planet drawer under a GL context: which globe path each body and size takes (told by the
// programs each painting its own colour), the fixed-function ring after a ringed globe, the eclipse
// shadows over the globe, and a lit globe's Sun side.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bodies/planet_drawing.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/shader_programs.h"
#include "script/switches.h"
#include "solar/particle_ring.h"
#include "support/body_drawing_gl_test.h"
#include "support/marked_programs.h"
#include "surface/topography.h"

namespace {

constexpr int size = BODY_PICTURE_SIZE;
constexpr int MERCURY = 0, VENUS = 1, EARTH = 2, MARS = 3, SATURN = 5, URANUS = 6;

class PlanetDrawing : public body_drawing_test {
  protected:
    TopoSphere topography;  // no patches: the plain sphere of the topography path

    void SetUp() override {
        body_drawing_test::SetUp();
        planets.clear();
        ring_list.clear();
        satellites.clear();
        for (int i = 0; i < PLANET_COUNT; ++i) {
            const planet_row& row = planet_rows[i];
            planets.emplace_back(row.key, row.radius, row.flattening, row.texture, row.normal_map);
            if (row.ring >= 0) {
                const ring_row& r = ring_rows[row.ring];
                planets.back().ring = add_ring(r.inner_radius, r.outer_radius, r.value, r.texture);
            }
        }
        clear_color_table();
        for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
        for (int k = 0; k < PLANET_COUNT; ++k) planet_positions[k] = {-AU_IN_PC_EXACT * (k + 1), 0, 0};
    }

    void TearDown() override {
        planets.clear();
        ring_list.clear();
        satellites.clear();
        body_drawing_test::TearDown();
    }

    // The body drawn one unit large, 1 / ratio units in front of the eye, on a cleared picture.
    static void draw_body(int index, double ratio, int main_mode = MODE_MAIN_SPACE) {
        clear_to(0, 0, 0, 1);
        kvl_draw_struct context;
        context.main_mode = main_mode;
        glPushMatrix();
        glTranslated(0, 0, -1 / ratio);
        draw_planet_body(context, index, {0, 0, -1 / ratio}, ratio, false);
        glPopMatrix();
    }

    // As draw_body, through the space view's draw-list entry, which lights the body.
    static void draw_entry(int index, double ratio, int main_mode = MODE_MAIN_SPACE) {
        clear_to(0, 0, 0, 1);
        kvl_object entry(OBJECT_PLANET, index, 0, 1);
        entry.offset = {0, 0, -1 / ratio};
        entry.pull_in = 1 / (planets[size_t(index)].radius * KM_IN_PC_EXACT);
        kvl_draw_struct context;
        context.main_mode = main_mode;
        draw_planet_entry(context, 0, entry, false);
    }

    static int marked(program_mark mark) {
        const image im = read_rgba(0, 0, size, size);
        return pixels_marked(im.data, size * size, mark);
    }
    static int lit() {
        const image im = read_rgba(0, 0, size, size);
        int n = 0;
        for (size_t i = 0; i < size_t(4 * size * size); i += 4)
            n += im.data[i] + im.data[i + 1] + im.data[i + 2] > 30;
        return n;
    }
};

// Which program, if any, paints each globe: the Hapke law for Mercury alone, Mars's topography above
// six and a half degrees, the fixed-function globe with shaders off.
TEST_F(PlanetDrawing, EachGlobeTakesItsPath) {
    build_marked_programs();
    const struct {
        const char* name;
        int index;
        double ratio;
        bool shaders, topography;
        program_mark mark;
        bool marked;
    } cases[] = {
        {"Mercury", MERCURY, 0.1, true, false, HAPKE_MARK, true},
        {"Venus", VENUS, 0.1, true, false, PLANET_MARK, true},
        {"Mars below the topography's size", MARS, 0.11, true, true, PLANET_MARK, true},
        {"Mars's topography", MARS, 0.12, true, true, PLANET_MARK, false},
        {"Mars, shaders off", MARS, 0.11, false, false, PLANET_MARK, false},
        {"Mercury, shaders off", MERCURY, 0.1, false, false, HAPKE_MARK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_shaders(c.shaders);
        planets[size_t(c.index)].topography = c.topography ? &topography : nullptr;
        draw_body(c.index, c.ratio);
        EXPECT_GT(lit(), 50);
        if (c.marked) {
            EXPECT_GT(marked(c.mark), 50);
        } else {
            EXPECT_EQ(marked(c.mark), 0);
        }
    }
    planets[MARS].topography = nullptr;
}

// Mercury's relief close up, right after a globe of the Hapke program elsewhere, and the plain globe
// the relief replaces, at one place and size: a flat relief shows as that globe does, where it is,
// with its map's halves (red and blue) and its lit side where the globe has them.
TEST_F(PlanetDrawing, MercurysReliefLiesOnItsGlobeLitAndMappedAsTheGlobeIs) {
    set_shaders(true);
    build_planet_programs();
    build_optional_programs();
    ASSERT_TRUE(surface_programs_ready);
    GLuint map = 0;
    glGenTextures(1, &map);
    glBindTexture(GL_TEXTURE_2D, map);
    const unsigned char halves[] = {255, 0, 0, 0, 0, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, halves);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    planets[MERCURY].texture = map;
    TopoSphere relief;
    ASSERT_TRUE(load_topo_sphere(relief, std::string(KVL_FIXTURES_DIR) + "/surface/ramp.dat"));
    relief.height_factor = 0;
    relief.texture = map;
    global_settings.lighting.ambient = 0;
    planet_positions[MERCURY] = vector3<double>{-2, 0, -1} * (AU_IN_PC_EXACT / std::sqrt(5.0));
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    context.render_camera.near_frustum = frustum(-1, 1, -1, 1, 1, 20);
    // Radius 1 at (x, 0, -distance): the relief from 6.5 degrees across, else the globe.
    const auto draw_mercury = [&context](double x, double distance, TopoSphere* topography) {
        planets[MERCURY].topography = topography;
        glPushMatrix();
        glTranslated(x, 0, -distance);
        draw_planet_body(context, MERCURY, {x, 0, -distance}, 1 / std::hypot(x, distance), false);
        glPopMatrix();
    };
    clear_to(0, 0, 0, 1);
    draw_mercury(0, 3, nullptr);
    const image globe = read_rgba(0, 0, size, size);
    clear_to(0, 0, 0, 1);
    draw_mercury(-6, 10, &relief);
    EXPECT_GT(lit(), 20) << "the globe at the side";
    clear_to(0, 0, 0, 1);
    draw_mercury(0, 3, &relief);
    const image shown = read_rgba(0, 0, size, size);
    planets[MERCURY].topography = nullptr;

    // The disc is 22.6 pixels in radius; the relief's coarse outline lies within 8 % of it.
    const double radius = size / 2 * std::tan(std::asin(1 / 3.0));
    int inside = 0, differing = 0, lit_inside = 0, red = 0, blue = 0, lit_outside = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / radius;
            const unsigned char* a = globe.data + 4 * (y * size + x);
            const unsigned char* b = shown.data + 4 * (y * size + x);
            if (r > 1.1) {
                lit_outside += b[0] + b[1] + b[2] > 30;
                continue;
            }
            if (r > 0.85) continue;
            ++inside;
            differing +=
                std::abs(a[0] - b[0]) > 48 || std::abs(a[1] - b[1]) > 48 || std::abs(a[2] - b[2]) > 48;
            lit_inside += b[0] + b[1] + b[2] > 30;
            red += b[0] > 60 && b[2] < 30;
            blue += b[2] > 60 && b[0] < 30;
        }
    EXPECT_LT(differing, inside / 30) << "of " << inside;
    EXPECT_GT(lit_inside, inside / 2);
    EXPECT_LT(lit_inside, inside * 9 / 10) << "the night side";
    EXPECT_GT(red, inside / 10);
    EXPECT_GT(blue, inside / 10);
    EXPECT_EQ(lit_outside, 0);
    glDeleteTextures(1, &map);
}

TEST_F(PlanetDrawing, TheEarthHasItsOwnPathOnlyInTheSpaceView) {
    build_marked_programs();
    set_shaders(true);
    draw_entry(EARTH, 0.2);
    EXPECT_GT(lit(), 50);
    EXPECT_EQ(marked(PLANET_MARK), 0) << "the Earth's layers, without the planet program";
    draw_entry(EARTH, 0.2, MODE_MAIN_PLANETARIUM);
    EXPECT_GT(marked(PLANET_MARK), 50) << "the generic globe";
}

TEST_F(PlanetDrawing, SaturnTakesTheRingShadersOrTheFixedFunctionRing) {
    build_marked_programs();
    global_settings.lighting.ambient = 0.2f;
    // Seen from above the ring plane with the Sun above it too: the ring lies round the globe.
    planet_positions[SATURN] = planet_positions[URANUS] = {0, 0, -1};
    const auto ring_pixel = [] { return pixel_at(size / 2 + int(size / 2 * 0.25 * 1.8), size / 2); };
    const auto is = [](const rgba& p, program_mark m) { return p.r == m.r && p.g == m.g && p.b == m.b; };

    set_shaders(true);
    draw_body(SATURN, 0.25);
    EXPECT_TRUE(is(pixel_at(size / 2, size / 2), RING_SHADOW_MARK)) << pixel_at(size / 2, size / 2);
    EXPECT_TRUE(is(ring_pixel(), RING_MARK)) << ring_pixel();

    glDeleteProgram(ring_program);
    ring_program = 0;  // the ring program not there: the fixed-function ring instead
    draw_body(SATURN, 0.25);
    EXPECT_TRUE(is(pixel_at(size / 2, size / 2), RING_SHADOW_MARK)) << pixel_at(size / 2, size / 2);
    EXPECT_FALSE(is(ring_pixel(), RING_MARK));
    EXPECT_GT(ring_pixel().r + ring_pixel().g + ring_pixel().b, 60) << ring_pixel();

    for (const auto& [index, shaders] : {std::pair{SATURN, false}, std::pair{URANUS, true}}) {
        SCOPED_TRACE(index);
        set_shaders(shaders);
        draw_body(index, 0.25);
        EXPECT_EQ(marked(RING_SHADOW_MARK) + marked(RING_MARK), 0) << "the globe with its ring's shadow";
        EXPECT_GT(lit(), 50);
    }
}

// The Earth's sunward side faces the eye and the Moon stands between it and the Sun: its shadow
// (ECLIPSE_DISP) or its outlines (ECLIPSE_BORDER) show over the disc only while a switch asks.
TEST_F(PlanetDrawing, TheEclipseShadowsLieOverTheGlobeWhileASwitchAsks) {
    set_shaders(false);
    const double k = KM_IN_PC_EXACT;
    planet_positions[EARTH] = {0, 0, -AU_IN_PC_EXACT};
    planets[EARTH].eclipse_objects = {eclipse_obj_info{OBJECT_SATELLITE, 0, {0, 0, 0}}};
    satellite moon;
    moon.key = "SAT_E_MOON";
    moon.radii[0] = moon.radii[1] = moon.radii[2] = 1737.4;
    moon.current_position = planet_positions[EARTH] + vector3<double>{0, 0, 360000 * k};
    satellites.append(moon, moon.key);
    draw_entry(EARTH, 0.2);
    const image plain = read_rgba(0, 0, size, size);
    const rgba sunlit = pixel_at(size / 2, size / 2);
    EXPECT_GT(sunlit.r + sunlit.g + sunlit.b, 300) << sunlit;
    for (const int id : {SWITCH_ECLIPSE_DISP, SWITCH_ECLIPSE_BORDER}) {
        SCOPED_TRACE(id);
        clear_all_switches();
        set_switch_bit(id, true);
        draw_entry(EARTH, 0.2);
        const image shadowed = read_rgba(0, 0, size, size);
        int changed = 0;
        for (size_t i = 0; i < size_t(4 * size * size); i += 4)
            changed += plain.data[i] != shadowed.data[i] || plain.data[i + 1] != shadowed.data[i + 1] ||
                       plain.data[i + 2] != shadowed.data[i + 2];
        EXPECT_GT(changed, 20);
    }
    set_switch_bit(SWITCH_ECLIPSE_BORDER, false);
    set_switch_bit(SWITCH_ECLIPSE_DISP, true);
    draw_entry(EARTH, 0.2);
    const rgba dark = pixel_at(size / 2, size / 2);
    EXPECT_LT(dark.r + dark.g + dark.b, (sunlit.r + sunlit.g + sunlit.b) / 2) << dark;
}

TEST_F(PlanetDrawing, TheFixedFunctionRingShowsBesideTheGlobe) {
    set_shaders(false);
    global_settings.lighting.ambient = 0.2f;
    // Seen from above the ring plane with the Sun above it too: the ring lies round the globe.
    planet_positions[SATURN] = {0, 0, -1};
    draw_body(SATURN, 0.25);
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
    kvl_object entry(OBJECT_PLANET, EARTH, 0, 1);
    entry.offset = {0, 0, -4};
    entry.pull_in = s / (planets[EARTH].radius * KM_IN_PC_EXACT);
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    draw_planet_entry(context, 0, entry, false);
    const rgba sun_side = pixel_at(size / 2 + 10, size / 2);
    const rgba night_side = pixel_at(size / 2 - 10, size / 2);
    EXPECT_GT(sun_side.r, 100) << sun_side;
    EXPECT_LT(night_side.r + 40, sun_side.r) << night_side;
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

}  // namespace
