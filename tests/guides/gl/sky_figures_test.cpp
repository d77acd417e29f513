// A constellation figure drawn in the planetarium view, read back: the line between two stars lies
// on the pixels between their projections (over an unknown middle star it is dropped), wide lines
// keep their width, a segment wholly under the ground is not drawn; and the compass letters carry
// their colour.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_units.h"
#include "core/star_records.h"

#include "formats/color_table.h"
#include "formats/key_groups.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/ui_strings.h"
#include "guides/asterism_commands.h"
#include "guides/asterisms.h"
#include "guides/constellation_illustrations.h"
#include "guides/coordinate_grids.h"
#include "guides/horizon.h"
#include "guides/sky_figures.h"
#include "guides/sky_lines.h"
#include "platform/system.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "support/gl_test_context.h"
#include "support/record_table_guard.h"

namespace {

constexpr int size = 256;
constexpr double half_fov_deg = 15;

// Stars ahead of the eye (which looks down -z): 0 left of centre, 1 right and a little higher,
// 2 below the eye.
vector3<double> star_position(int star) {
    switch (star) {
    case 0:
        return {-1.5, 0, -10};
    case 1:
        return {1.5, 0.8, -10};
    default:
        return {0, -10, -0.5};
    }
}

// Window pixel of a direction (x, y, -z ahead).
std::pair<double, double> project(const vector3<double>& p) {
    const double t = std::tan(half_fov_deg * DEG_TO_RAD);
    return {size / 2.0 * (1 + p.x / -p.z / t), size / 2.0 * (1 + p.y / -p.z / t)};
}

bool is_line(const uint8_t* p) {
    return p[1] > 200 && p[0] < 60 && p[2] < 60;
}

class SkyFigures : public gl_test {
  protected:
    record_table_guard<std::vector<kvl_star>> star_records{stars};

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(size, size);
        for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
        set_color_by_key("TestLine", "#00FF00");
        for (int i = 0; i < 3; ++i) stars.emplace_back().position = star_position(i);
        for (int i = 0; i < 3; ++i)
            register_object(kvl_object(OBJECT_STAR, i, 0, 1), "HIP_" + std::to_string(i + 1));
        rebuild_system_key_groups({});
        asterism_map.clear();
        asterism_collection_map.clear();
        cmd_def_asterism_collection({"AstrCollectKey: ASTR_CNST_ALL", "AstrGroupKey: G", "KeyGroup: CNST_ALL",
                                     "ColorKey: ConstellationLine"});
        clear_all_switches();
        set_switch_bit(SWITCH_CONSTELLATION_LINE, true);
        clear_to(0, 0, 0, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double t = 0.1 * std::tan(half_fov_deg * DEG_TO_RAD);
        glFrustum(-t, t, -t, t, 0.1, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        clear_scene_objects();
        clear_all_switches();
        asterism_map.clear();
        asterism_collection_map.clear();
        gl_test::TearDown();
    }

    static void figure(std::initializer_list<const char*> keys, float width = 1) {
        asterism a;
        a.color_key = "TestLine";
        a.line_width = width;
        kvl_space_line& line = a.lines.emplace_back();
        for (const char* k : keys) line.push_back(parse_space_point(k));
        asterism_map["G"]["CNST_Ori"] = a;
    }

    static kvl_draw_struct planetarium() {
        kvl_draw_struct d;
        d.main_mode = MODE_MAIN_PLANETARIUM;
        return d;
    }

    static int line_pixels(const image& im) {
        int n = 0;
        for (int64_t i = 0; i < im.byte_size; i += 4) n += is_line(&im.data[i]);
        return n;
    }
};

}  // namespace

TEST_F(SkyFigures, LineRunsBetweenTheProjectedStars) {
    figure({"HIP_1", "HIP_2"});
    draw_constellation_lines(planetarium());
    const image im = read_rgba(0, 0, size, size);
    const auto [x0, y0] = project(star_position(0));
    const auto [x1, y1] = project(star_position(1));
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        const int x = int(std::lround(x0 + (x1 - x0) * t)), y = int(y0 + (y1 - y0) * t);
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy) found |= is_line(&im.data[size_t(4 * ((y + dy) * size + x))]);
        EXPECT_TRUE(found) << "t = " << t;
    }
    // Nothing beyond the ends.
    EXPECT_FALSE(is_line(&im.data[size_t(4 * (int(y0) * size + int(x0) - 20))]));
    EXPECT_GT(line_pixels(im), 40);
}

TEST_F(SkyFigures, UnknownMiddleStarDropsBothSegments) {
    figure({"HIP_1", "HIP_99", "HIP_2"});
    draw_constellation_lines(planetarium());
    EXPECT_EQ(line_pixels(read_rgba(0, 0, size, size)), 0);
}

TEST_F(SkyFigures, WideLinesKeepTheirWidth) {
    GLfloat range[2] = {0, 0};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    ASSERT_GT(range[1], 5);
    figure({"HIP_1", "EQU(0,0)"});  // any second point: only the thickness is read
    asterism_map["G"]["CNST_Ori"].lines[0][1].type = SPACE_POINT_FIXED;
    asterism_map["G"]["CNST_Ori"].lines[0][1].position = {1.5, 0, -10};  // level with star 0
    asterism_map["G"]["CNST_Ori"].line_width = 5;
    kvl_draw_struct d = planetarium();
    d.pixel_size = 0.001f;  // one milliradian per pixel: 5 units are 5 pixels
    draw_constellation_lines(d);
    const image im = read_rgba(0, 0, size, size);
    int thickness = 0;
    for (int y = 0; y < size; ++y) thickness += is_line(&im.data[size_t(4 * (y * size + size / 2))]);
    EXPECT_NEAR(thickness, 5, 1);
}

TEST_F(SkyFigures, SegmentUnderTheGroundIsNotDrawn) {
    figure({"HIP_3", "HIP_3"});
    asterism_map["G"]["CNST_Ori"].lines[0][1] = parse_space_point("EQU(0,0)");
    asterism_map["G"]["CNST_Ori"].lines[0][1].type = SPACE_POINT_FIXED;
    asterism_map["G"]["CNST_Ori"].lines[0][1].position = {0.3, -10, -0.5};
    kvl_draw_struct d = planetarium();
    d.sky_eye_ratio = 2;
    d.sky_eye_shift = {0, 1.9, 0};  // the ground below y = 0
    glLoadIdentity();
    glRotated(90, 1, 0, 0);  // look straight down at the stars under the ground
    draw_constellation_lines(d);
    EXPECT_EQ(line_pixels(read_rgba(0, 0, size, size)), 0);
    d.sky_eye_ratio = 0;  // no ground: the same segment shows
    draw_constellation_lines(d);
    EXPECT_GT(line_pixels(read_rgba(0, 0, size, size)), 5);
}

TEST_F(SkyFigures, CompassLettersCarryTheirColour) {
    set_font_bitmap_size(1024, 64);
    ASSERT_TRUE(init_freetype());
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
    glyph_font.textures.clear();
    set_ui_text("COMPASS_N", "N");
    set_color_by_key("DirectionLetter", "#00FF00FF");
    const int earth = register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "PLNT_EARTH");
    ASSERT_TRUE(set_mode_if_valid(TARGET, earth) || get_mode(TARGET) == earth);
    // From the origin above the Earth's centre at (0, 0, -1), looking along -x (north) level.
    camera_state c;
    c.position = {0, 0, 0};
    glLoadIdentity();
    const double m[16] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};  // rows: right y, up z, -view x
    glLoadMatrixd(m);
    draw_compass(c);
    EXPECT_GT(line_pixels(read_rgba(0, 0, size, size)), 20);
    set_color_by_key("DirectionLetter", "#FF00FFFF");
    clear_to(0, 0, 0, 1);
    draw_compass(c);
    EXPECT_EQ(line_pixels(read_rgba(0, 0, size, size)), 0);
}

// A colour list that leaves out the built-in grid and ground keys skips those layers.
TEST_F(SkyFigures, LayersWithoutTheirColourAreSkipped) {
    clear_color_table();
    set_color_by_key("Other", "#00FF00");
    const int earth = register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "PLNT_EARTH");
    kvl_draw_struct d = planetarium();
    d.target_index = earth;
    EXPECT_NO_THROW(draw_celestial_grid(d));
    EXPECT_NO_THROW(draw_galactic_grid(d));
    EXPECT_NO_THROW(draw_ecliptic_grid(d));
    EXPECT_NO_THROW(draw_horizon_grid(d));
    EXPECT_NO_THROW(draw_compass(camera_state{}));
    d.main_mode = MODE_MAIN_SPACE;
    EXPECT_NO_THROW(draw_ecliptic_grid(d));
    EXPECT_EQ(line_pixels(read_rgba(0, 0, size, size)), 0);
}

// An illustration follows the constellation collection and draws in its own colour key.
TEST_F(SkyFigures, IllustrationOutlineOfTheCollection) {
    set_color_by_key("ConstellationIllust", "#00FF00");
    set_switch_bit(SWITCH_CONSTELLATION_ILLUST, true);
    const vector3<float> a = vector3<float>{-0.15f, 0, -1}.normalized(),
                         b = vector3<float>{0.15f, 0.05f, -1}.normalized();
    illustration_map["CNST_Ori"] = {{a, b}};
    draw_constellation_illustrations(planetarium());
    EXPECT_GT(line_pixels(read_rgba(0, 0, size, size)), 40);
    clear_to(0, 0, 0, 1);
    illustration_map["CNST_Ori"] = {{a}};  // one point draws nothing
    draw_constellation_illustrations(planetarium());
    EXPECT_EQ(line_pixels(read_rgba(0, 0, size, size)), 0);
    illustration_map.clear();
}
