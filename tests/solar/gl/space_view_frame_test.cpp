// A space-view frame of a small fixture scene (the Sun, the planets with the Earth's orbit, and a
// label), rendered off-screen through the view's drawing context, draw list and world drawing, and
// read back where the objects project.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numbers>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/space_curves.h"
#include "display/draw_list_space.h"
#include "display/scene_rendering.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/label.h"
#include "gfx/ui_strings.h"
#include "platform/system.h"
#include "scene/render_camera_setup.h"
#include "scene/z_list.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/object_label_drawing.h"
#include "solar/orbit_drawing.h"
#include "solar/planets.h"
#include "solar/sun.h"
#include "solar/sun_drawing.h"
#include "support/gl_test_context.h"

namespace {

// Shorthand for one astronomical unit in the parsec units the positions use.
const double AU = AU_IN_PC_EXACT;
constexpr int size = 256;
constexpr int EARTH = 2;

// Maps a 0 to 1 colour channel to 0 to 255, rounding. For example, 0.5 gives lround(127.5) = 128.
int channel(float v) {
    return int(std::lround(v * 255));
}

class SpaceViewFrame : public gl_test {
  protected:
    // The fixture owns the draw list and label modes; view_from_above hands them to the view by
    // pointer, so they must live as long as draw.
    kvl_draw_struct draw;
    z_list list;
    std::vector<int> label_modes;

    // The pixel of the 3 x 3 block about (x, y) nearest to the colour, and its distance.
    static int nearest_distance(const vector3<float>& at, const rgba& wanted, rgba& found) {
        // If every pixel of the block lies outside the target, the result stays at 1 << 30 and
        // found is left unchanged.
        int best = 1 << 30;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = int(at.x) + dx, y = int(at.y) + dy;
                if (x < 0 || y < 0 || x >= size || y >= size) continue;
                const rgba c = pixel_at(x, y);
                // Distance is the sum of the absolute differences of the three channels, from 0 up
                // to 765.
                const int d = std::abs(c.r - wanted.r) + std::abs(c.g - wanted.g) + std::abs(c.b - wanted.b);
                if (d < best) best = d, found = c;
            }
        }
        return best;
    }

    // Counts the pixels whose r + g + b exceeds 60, across the whole target.
    static int lit_pixels() {
        const image im = read_rgba(0, 0, size, size);
        int n = 0;
        for (size_t i = 0; i < size_t(4 * size * size); i += 4)
            n += im.data[i] + im.data[i + 1] + im.data[i + 2] > 60;
        return n;
    }

    void SetUp() override {
        gl_test::SetUp();
        reset_scene();
        clear_color_table();
        for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
        set_mode_if_valid(ZOOM, 0);
        init_sun_object();
        load_planets();
        sun_position = {};
        // The other planets sit at multiples of 100 AU, far outside a 3 AU view. The Earth is at 1
        // AU, on the orbit drawn below.
        for (int k = 0; k < PLANET_COUNT; ++k) planet_positions[k] = {100 * AU * (k + 1), 0, 0};
        planet_positions[EARTH] = {AU, 0, 0};
        space_curve orbit;
        orbit.owner = kvl_object(OBJECT_PLANET, EARTH, 0, 0);
        orbit.color_key = "OrbitPlanet";
        orbit.line_width = 3;
        // A 720-point circle of radius 1 AU in the ecliptic, owned by the Earth and drawn three
        // pixels wide.
        for (int i = 0; i < 720; ++i) {
            const double a = 2 * std::numbers::pi * i / 720;
            orbit.points.push_back({AU * std::cos(a), AU * std::sin(a), 0});
        }
        add_space_curve(orbit);
        for (int id : {SWITCH_SUN_DISP, SWITCH_PLANET_DISP, SWITCH_PLANET_ORBIT}) set_switch_bit(id, true);
        // The program's head-on light for the Sun's sphere.
        const float half[] = {0.5f, 0.5f, 0.5f, 1};
        glLightfv(GL_LIGHT1, GL_AMBIENT, half);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, half);
        draw_offscreen(size, size);
        clear_to(0, 0, 0, 1);
    }

    void TearDown() override {
        reset_scene();
        gl_test::TearDown();
    }

    static void reset_scene() {
        clear_scene_objects();
        labels.clear();
        planets.clear();
        clear_all_switches();
        // The space curves are shared behind space_curve_lock, so they are cleared while it is
        // held.
        const std::lock_guard lock(space_curve_lock);
        space_curves.clear();
    }

    // Looking down on the ecliptic from `distance_au` above the Sun, the distance 600 GL units.
    void view_from_above(double distance_au) {
        camera_state camera;
        camera.position = {0, 0, distance_au * AU};
        // For example, with distance_au = 3, world_to_gl = 200 / AU, so the camera's 3 AU from the
        // Sun become 600 GL units.
        camera.world_to_gl = 600 / (distance_au * AU);
        render_state state;
        state.main_mode = MODE_MAIN_SPACE;
        state.target_index = sun_object_index();
        view_request view;
        view.camera = default_render_camera(size, size);
        view.z_list = &list;
        view.label_modes = &label_modes;
        view.right = view.bottom = size;
        render_camera_init(draw, view, camera, state);
    }

    void render() {
        // Builds the space view's list for this frame, then draws the world from it.
        build_draw_list_space(&draw, 1);
        draw_world(draw);
    }

    // The view's camera frame in world units about the eye, as the space view draws in it.
    void load_view_frame() {
        glMatrixMode(GL_MODELVIEW);
        double modelview[16];
        view_modelview(draw, modelview);
        glLoadMatrixd(modelview);
        // The scale comes after the view matrix, so curves can pass world coordinates relative to
        // the eye. The projection below is the view's own near frustum.
        glScaled(draw.world_to_gl, draw.world_to_gl, draw.world_to_gl);
        const frustum& f = draw.render_camera.near_frustum;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(f.left, f.right, f.bottom, f.top, f.near, f.far);
        glMatrixMode(GL_MODELVIEW);
        // Blending is turned on so that a curve's alpha fade shows on the black background.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Brightest r + g + b in the 3 by 3 block around where p projects.
    int brightness_at(const vector3<double>& p) {
        const vector3<float> at = project_to_window(draw, p);
        int brightest = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const rgba c = pixel_at(int(at.x) + dx, int(at.y) + dy);
                brightest = std::max(brightest, c.r + c.g + c.b);
            }
        return brightest;
    }
};

TEST_F(SpaceViewFrame, SunAndOrbitWhereTheyProject) {
    view_from_above(3);
    render();
    const std::array<float, 3>& sun = sun_color();
    rgba found;
    const rgba sun_rgb{channel(sun[0]), channel(sun[1]), channel(sun[2]), 255};
    // The Sun's pixel must match its colour within 6 in summed channel distance.
    EXPECT_LE(nearest_distance(project_to_window(draw, sun_position), sun_rgb, found), 6) << found;

    const RGBAf o = color_of_key("OrbitPlanet");
    const rgba orbit_rgb{channel(o.r), channel(o.g), channel(o.b), 255};
    for (const vector3<double> p : {vector3<double>{-AU, 0, 0}, vector3<double>{0, AU, 0}}) {
        const vector3<float> at = project_to_window(draw, p);
        // Two points on the 1 AU orbit, one on each axis, must show the orbit colour within 40.
        EXPECT_LE(nearest_distance(at, orbit_rgb, found), 40) << found << " at " << at.x << ", " << at.y;
    }
    // Between the orbit and the Sun nothing is drawn.
    EXPECT_EQ(pixel_at(int(project_to_window(draw, {0.5 * AU, 0, 0}).x), size / 2), (rgba{0, 0, 0, 255}));
}

// A closed curve returns to its first point; an open one fades out over its first and last segment.
TEST_F(SpaceViewFrame, ClosedCurvesCloseAndOpenCurvesFadeAtTheirEnds) {
    space_curve curve;
    curve.color_key = "OrbitPlanet";
    curve.line_width = 4;
    const double r = 0.8 * AU;
    // A square of side 1.6 AU. Its four edges are tested at their midpoints: the edge from the
    // last point back to the first lies at x = -r.
    curve.points = {{-r, -r, 0}, {r, -r, 0}, {r, r, 0}, {-r, r, 0}};
    view_from_above(3);
    const vector3<double> closing_edge{-r, 0, 0}, first_edge{0, -r, 0}, middle_edge{r, 0, 0};
    const vector3<double> near_start{-0.9 * r, -r, 0}, near_middle{r, -0.1 * r, 0};
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed);
        clear_to(0, 0, 0, 1);
        load_view_frame();
        draw_space_curve(draw, curve, closed);
        EXPECT_GT(brightness_at(middle_edge), 200);
        if (closed) {
            EXPECT_GT(brightness_at(closing_edge), 200);
            EXPECT_GT(brightness_at(near_start), 200);
        } else {
            // Left open, the curve has no closing edge, and its first segment is dimmed at the
            // start to under a third of a mid-segment point's brightness.
            EXPECT_EQ(brightness_at(closing_edge), 0);
            EXPECT_LT(brightness_at(near_start), brightness_at(near_middle) / 3);
            EXPECT_GT(brightness_at(first_edge), 0);
        }
    }
    // Too faint to show: nothing drawn at all.
    clear_to(0, 0, 0, 1);
    load_view_frame();
    curve.owner = kvl_object(OBJECT_PLANET, EARTH, 0, 0);
    planet_positions[EARTH] = {1e-3 * AU, 0, 0};  // 2 |p| / |p - camera| far below 7 degrees
    draw_space_curve(draw, curve, true);
    EXPECT_EQ(brightness_at(middle_edge), 0);
}

TEST_F(SpaceViewFrame, OrbitSwitchedOffIsNotDrawn) {
    set_switch_bit(SWITCH_PLANET_ORBIT, false);
    view_from_above(3);
    render();
    // With the orbit switch off, the orbit's point on the -x axis is left at the background black.
    const vector3<float> at = project_to_window(draw, {-AU, 0, 0});
    rgba found;
    EXPECT_GE(nearest_distance(at, {0, 0, 0, 255}, found), 0);
    EXPECT_EQ(found, (rgba{0, 0, 0, 255}));
}

TEST_F(SpaceViewFrame, SunIsAPointBelowTwoThousandthsOfItsDistanceAndASphereAbove) {
    // The Sun's radius is 0.00465 AU: a ratio of 0.0019 from 2.45 AU, 0.0465 from 0.1 AU.
    set_switch_bit(SWITCH_PLANET_ORBIT, false);
    view_from_above(2.45);
    render();
    // A point covers at most a 3 by 3 block of 9 pixels.
    const int point = lit_pixels();
    EXPECT_GT(point, 0);
    EXPECT_LE(point, 9);
    clear_to(0, 0, 0, 1);
    view_from_above(0.1);
    render();
    const int sphere = lit_pixels();
    // The Sun's radius of 0.0465 in pixels. The sphere must fill at least 80% of that disc's area.
    const double radius_px = 0.0465 / draw.pixel_size;
    EXPECT_GT(sphere, 0.8 * std::numbers::pi * radius_px * radius_px);
    const rgba centre = pixel_at(size / 2, size / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.b, 200) << "the sphere is lit white, not in the point's colour";
}

TEST_F(SpaceViewFrame, GlareAddsAroundTheSun) {
    view_from_above(3);
    render();
    // The glare's radius is five Sun radii, 2.4 pixels here.
    const rgba beside_without = pixel_at(size / 2 + 2, size / 2);
    clear_to(0, 0, 0, 1);
    set_switch_bit(SWITCH_SUN_GLARE, true);
    render();
    const rgba beside_with = pixel_at(size / 2 + 2, size / 2);
    // Without glare the pixel 2 pixels beside the Sun is black; with glare, its red channel rises.
    EXPECT_EQ(beside_without, (rgba{0, 0, 0, 255}));
    EXPECT_GT(beside_with.r, 0);
}

// A label entry made by hand, as the draw list will hand it over: the Earth's name up and to the
// right of the Earth.
TEST_F(SpaceViewFrame, LabelIsDrawnBesideItsObject) {
    set_font_bitmap_size(1024, 64);
    ASSERT_TRUE(init_freetype());
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
    glyph_font.textures.clear();
    view_from_above(3);
    int label = -1;
    // Finds the label owned by the Earth among the labels the scene set-up created.
    for (size_t i = 0; i < labels.size(); ++i)
        if (scene_object(labels[i].owner).kind == OBJECT_PLANET &&
            scene_object(labels[i].owner).index == EARTH)
            label = int(i);
    ASSERT_GE(label, 0);
    kvl_object entry(OBJECT_LABEL, label, 0, 1);
    // The entry's offset is measured from the eye, with full pull-in and no fade, the way the draw
    // list fills it.
    entry.offset = planet_positions[EARTH] - draw.eye_position;
    entry.pull_in = 1;
    entry.fade = 1;
    load_view_frame();
    draw_object_label(draw, labels[size_t(label)].object, entry, true);
    const vector3<float> earth = project_to_window(draw, planet_positions[EARTH]);
    const image im = read_rgba(0, 0, size, size);
    // Lit pixels are sorted by whether they lie right of and above the Earth's projected point,
    // with 3 pixels of slack below.
    int right_above = 0, left_below = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &im.data[size_t(4 * (y * size + x))];
            if (p[0] + p[1] + p[2] < 60) continue;
            // The key's underscore may dip a little below the baseline.
            (x >= earth.x && y >= earth.y - 3 ? right_above : left_below)++;
        }
    EXPECT_GT(right_above, 20);
    EXPECT_EQ(left_below, 0);
}

}  // namespace
