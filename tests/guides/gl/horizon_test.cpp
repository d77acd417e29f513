// The ground, the horizon grid and the compass letters seen from a site, the view looking north 10
// degrees up on a grey frame: below the projected horizon the ground is black, the grid's altitude 0
// lies on the projected horizon and the letter N stands at azimuth 0.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angle_units.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/ui_strings.h"
#include "guides/horizon.h"
#include "platform/system.h"
#include "scene/camera_math.h"
#include "scene/camera_orientations.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/program_look.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "support/gl_test_context.h"

namespace {

constexpr int size = 256;
constexpr double half_fov_deg = 15;
constexpr double altitude_deg = 10;

// Local axes: x south, y east, z zenith; the site's frame is the scene's (the pole of a body
// without a rotation entry).
struct view_axes {
    vector3<double> view, up, right;
};

view_axes north_view() {
    const double c = cos_deg(altitude_deg), s = sin_deg(altitude_deg);
    const vector3<double> view{-c, 0, s}, up{s, 0, c};
    return {view, up, cross(view, up)};
}

// Window row of an altitude on the centre column.
double row_of_altitude(double altitude) {
    const double t = std::tan((altitude - altitude_deg) * DEG_TO_RAD) / std::tan(half_fov_deg * DEG_TO_RAD);
    return size / 2.0 * (1 + t);
}

class Horizon : public gl_test {
  protected:
    int earth = -1;

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(size, size);
        for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
        earth = register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "PLNT_EARTH");
        ASSERT_TRUE(set_mode_if_valid(TARGET, earth) || get_mode(TARGET) == earth);
        move_location_to(0, 90);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double t = 0.1 * std::tan(half_fov_deg * DEG_TO_RAD);
        glFrustum(-t, t, -t, t, 0.1, 10);
        glMatrixMode(GL_MODELVIEW);
        const view_axes a = north_view();
        const double m[16] = {a.right.x, a.up.x, -a.view.x, 0, a.right.y, a.up.y, -a.view.y, 0,
                              a.right.z, a.up.z, -a.view.z, 0, 0,         0,      0,         1};
        glLoadMatrixd(m);
    }
    void TearDown() override {
        clear_scene_objects();
        gl_test::TearDown();
    }

    camera_state camera() const {
        const view_axes a = north_view();
        camera_state c;
        c.position = {0, 0, 1};
        c.orientation = axes_to_quaternion(a.right, a.up, a.view * -1.0);
        return c;
    }

    kvl_draw_struct draw() const {
        kvl_draw_struct d;
        d.target_index = earth;
        d.main_mode = MODE_MAIN_PLANETARIUM;
        return d;
    }
};

bool is_black(const uint8_t* p) {
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}
bool is_grey(const uint8_t* p) {
    return std::abs(p[0] - 128) < 3 && std::abs(p[1] - 128) < 3 && std::abs(p[2] - 128) < 3;
}

}  // namespace

TEST_F(Horizon, ViewAltitudeAndGroundOpacity) {
    EXPECT_NEAR(view_direction_altitude(camera()) * RAD_TO_DEG, altitude_deg, 1e-4);
    EXPECT_FLOAT_EQ(ground_opacity(0.1f), 1);
    EXPECT_FLOAT_EQ(ground_opacity(float(-2.5 * DEG_TO_RAD)), 0.75f);
    EXPECT_FLOAT_EQ(ground_opacity(float(-10 * DEG_TO_RAD)), 0.5f);
}

TEST_F(Horizon, GroundIsBlackBelowTheProjectedHorizonOnly) {
    draw_compass(camera());
    const image im = read_rgba(0, 0, size, size);
    const int horizon = int(std::lround(row_of_altitude(0)));
    for (int x = 0; x < size; x += 17) {
        for (int y = 0; y < horizon - 3; y += 5)
            EXPECT_TRUE(is_black(&im.data[size_t(4 * (y * size + x))])) << x << "," << y;
        for (int y = horizon + 3; y < size; y += 5)
            EXPECT_TRUE(is_grey(&im.data[size_t(4 * (y * size + x))])) << x << "," << y;
    }
}

TEST_F(Horizon, GridAltitudeZeroLiesOnTheProjectedHorizon) {
    kvl_draw_struct d = draw();
    draw_horizon_grid(d);
    const image im = read_rgba(0, 0, size, size);
    // Away from the north meridian: columns whose only grid line is the horizon.
    const double expected = row_of_altitude(0);
    for (int x : {20, 60, 200, 240}) {
        int found = -1;
        for (int y = 0; y < size / 2 && found < 0; ++y) {
            const uint8_t* p = &im.data[size_t(4 * (y * size + x))];
            if (p[2] > p[0] + 20) found = y;
        }
        ASSERT_GE(found, 0) << "column " << x;
        EXPECT_NEAR(found, expected, 2.5) << "column " << x;
    }
}

TEST_F(Horizon, GridOnlyForAnObserverOnAPlanetOrSatellite) {
    kvl_draw_struct d = draw();
    d.target_index = -1;
    draw_horizon_grid(d);
    const image im = read_rgba(0, 0, size, size);
    for (int64_t i = 0; i < im.byte_size; i += 4) ASSERT_TRUE(is_grey(&im.data[i]));
}

TEST_F(Horizon, LetterNStandsAtAzimuthZero) {
    set_font_bitmap_size(1024, 64);
    ASSERT_TRUE(init_freetype());
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
    glyph_font.textures.clear();
    set_ui_text("COMPASS_N", "N");
    draw_compass(camera());
    const image im = read_rgba(0, 0, size, size);
    // The text starts at its anchor and runs east (to the right); the ground left of it stays black.
    const int top = int(row_of_altitude(0)), bottom = int(row_of_altitude(-4));
    int right = 0, left = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = 0; x < 30; ++x) {
            if (!is_black(&im.data[size_t(4 * (y * size + size / 2 + x))])) ++right;
            if (!is_black(&im.data[size_t(4 * (y * size + size / 2 - 1 - x))])) ++left;
        }
    EXPECT_GT(right, 40);
    EXPECT_EQ(left, 0);
}

namespace {

std::vector<float> read_depth() {
    std::vector<float> depth(size_t(size * size));
    glReadPixels(0, 0, size, size, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    return depth;
}

}  // namespace

// The footprint is the set of pixels the opaque ground paints over, at the depth asked for, and it
// leaves the colours alone; laid again at depth 1 it leaves the cleared buffer as it was. While the
// view dips below the horizon the ground lets the sky through and there is no footprint.
TEST_F(Horizon, FootprintIsWhereTheOpaqueGroundPaints) {
    ASSERT_TRUE(draw_ground_footprint(camera(), 0));
    const std::vector<float> masked = read_depth();
    const image untouched = read_rgba(0, 0, size, size);
    for (int64_t i = 0; i < untouched.byte_size; i += 4) ASSERT_TRUE(is_grey(&untouched.data[i])) << i / 4;
    draw_compass(camera());
    const image ground = read_rgba(0, 0, size, size);
    int covered = 0;
    for (size_t i = 0; i < masked.size(); ++i) {
        // The ground is black, with the compass letters on it when a font is loaded.
        const bool painted = !is_grey(&ground.data[4 * i]);
        EXPECT_EQ(masked[i] == 0, painted) << "pixel " << i % size << "," << i / size;
        EXPECT_TRUE(masked[i] == 0 || masked[i] == 1) << masked[i];
        covered += painted;
    }
    EXPECT_GT(covered, size * size / 8);
    ASSERT_TRUE(draw_ground_footprint(camera(), 1));
    for (const float d : read_depth()) ASSERT_EQ(d, 1);

    camera_state down = camera();
    const double c = cos_deg(-10.0), s = sin_deg(-10.0);
    const vector3<double> view{-c, 0, s}, up{s, 0, c};
    down.orientation = axes_to_quaternion(cross(view, up), up, view * -1.0);
    EXPECT_FALSE(draw_ground_footprint(down, 0));
    for (const float d : read_depth()) ASSERT_EQ(d, 1);
}

// The ground thins only for a look of the user's own below the horizon: a followed body that has set
// leaves it opaque, footprint and all, and so does the look the program turned onto it, kept after
// the following ends; following the body one stands on is no following, and a turn of the user's
// own away from the program's look, the direction moved or the head turned, is the user's look.
TEST_F(Horizon, OnlyALookOfTheUsersOwnBelowTheHorizonThinsTheGround) {
    const int moon = register_object(kvl_object(OBJECT_SATELLITE, 0, 0, 0), "SAT_E_MOON");
    camera_state down = camera();
    const double c = cos_deg(-10.0), s = sin_deg(-10.0);
    const vector3<double> view{-c, 0, s}, up{s, 0, c};
    down.orientation = axes_to_quaternion(cross(view, up), up, view * -1.0);
    const int saved_mode = mode_array[VIEW_TARGET_MODE], saved_target = mode_array[VIEW_TARGET];
    const float saved_azimuth = planetarium_azimuth, saved_altitude = planetarium_latitude;
    enum class look { programs, moved, head_turned };
    const struct {
        int view_target_mode, view_target;
        look kind;
        float opacity;
    } rows[] = {{1, moon, look::moved, 1},          {0, moon, look::moved, 0.5f},
                {1, earth, look::moved, 0.5f},      {0, earth, look::moved, 0.5f},
                {0, earth, look::programs, 1},      {0, moon, look::programs, 1},
                {0, earth, look::head_turned, 0.5f}};
    for (const auto& r : rows) {
        mode_array[VIEW_TARGET_MODE] = r.view_target_mode;
        mode_array[VIEW_TARGET] = r.view_target;
        aim_planetarium_view(0, -10);
        set_head_orientation({1, 0, 0, 0});
        if (r.kind == look::moved) planetarium_latitude = -12;
        if (r.kind == look::head_turned) set_head_orientation({cos_deg(1.0), sin_deg(1.0), 0, 0});
        SCOPED_TRACE(testing::Message() << "mode " << r.view_target_mode << ", view target " << r.view_target
                                        << ", look " << int(r.kind));
        EXPECT_FLOAT_EQ(view_ground_opacity(down), r.opacity);
        EXPECT_EQ(draw_ground_footprint(down, 0), r.opacity == 1);
    }
    set_head_orientation({1, 0, 0, 0});
    mode_array[VIEW_TARGET_MODE] = saved_mode;
    mode_array[VIEW_TARGET] = saved_target;
    planetarium_azimuth = saved_azimuth;
    planetarium_latitude = saved_altitude;
}
