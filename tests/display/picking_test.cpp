// The object under the pointer. The eye sits at the origin looking along -z, a 100 x 100 pixel
// view spanning 90 degrees; positions and sizes come through the seams.
#include "display/picking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "core/small_body_records.h"
#include "display/label_preparation.h"
#include "gfx/font_faces.h"
#include "gfx/label.h"
#include "platform/system.h"
#include "scene/fixed_objects.h"
#include "scene/label_objects.h"
#include "scene/z_list.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "script/view_params.h"
#include "support/planet_records.h"

namespace {

constexpr double km = KM_IN_PC_EXACT;
constexpr double AU = AU_IN_PC_EXACT;

std::vector<vector3<double>> planet_at;

class Picking : public testing::Test {
  protected:
    planet_records_guard planet_records;
    kvl_draw_struct draw;
    z_list list;
    std::vector<int> modes;
    const vector_map<small_object> saved_small_objects = small_objects;
    const view_rect rect{.left = 0, .right = 100, .top = 100, .bottom = 0, .width = 100, .height = 100};

    static void SetUpTestSuite() {
        init_freetype();
        reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0);
    }
    static void TearDownTestSuite() { release_font_faces(); }

    void SetUp() override {
        reset();
        planet_at.clear();
        planets.clear();
        small_objects.clear();
        draw.main_mode = 1;
        draw.render_camera.near_frustum = frustum(-1, 1, -1, 1, 1, 1e9);
        draw.render_camera.far_frustum = draw.render_camera.near_frustum;
        draw.camera.right = {1, 0, 0};
        draw.camera.up = {0, 1, 0};
        draw.camera.view_dir = {0, 0, -1};
        draw.viewport = {0, 100, 0, 100, 100, 100};
        draw.label_size = 1;
        draw.z_list = &list;
        draw.label_modes = &modes;
        reset_z_list(list, 16);
    }
    void TearDown() override {
        reset();
        small_objects = saved_small_objects;
    }
    static void reset() {
        clear_scene_objects();
        labels.clear();
        fixed_objects.clear();
        body_rotations.clear();
        pointed_object = -1;
    }

    int planet(const vector3<double>& at, double radius_km, double flattening = 0) {
        planet_at.push_back(at);
        planet_positions[planet_at.size() - 1] = at;
        planets.emplace_back("P", radius_km, flattening, "", "");
        planets.back().rotation = planets.size() == 2 ? 0 : -1;  // the second planet turns
        return register_object(kvl_object(OBJECT_PLANET, int(planet_at.size()) - 1, 0, 1), "P");
    }
    // A minor body at `at` with the shape of built-in row `row` (-1 for none).
    int small_body(const vector3<double>& at, int row) {
        small_object body;
        body.orbit.position = at / AU;
        body.builtin_row = row;
        const int index = small_objects.append(body, "S" + std::to_string(small_objects.size()));
        return register_object(kvl_object(OBJECT_SMALL_BODY, index, 0, 1), "S");
    }
    // An entry of the near or far list at depth `key`, drawn with label mode `mode`.
    void listed(int index, float key, bool near = true, int mode = LABEL_LARGE) {
        if (near)
            list.near_list[size_t(list.near_count++)] = {index, key};
        else
            list.far_list[size_t(list.far_count++)] = {index, key};
        if (modes.size() <= size_t(index)) modes.resize(size_t(index) + 1, LABEL_NONE);
        modes[size_t(index)] = mode;
    }
    bool pick(int x, int y) { return pick_object_at(draw, rect, x, y); }
    // The eye at `offset` from the galactic centre.
    void eye_from_galactic_center(const vector3<double>& offset) {
        draw.eye_translation = -(draw.world_to_eye * (galactic_center_position() + offset));
    }
};

// Pixel x (or y) of a point at `lateral` across and `depth` ahead of the eye.
int pixel(double lateral, double depth) {
    return int(std::lround(50 + 50 * lateral / depth));
}

TEST_F(Picking, TheNearerOfTwoOverlappingObjectsWinsWhicheverListHoldsIt) {
    const int far_one = planet({0, 0, -20}, 5 / km);
    const int near_one = planet({0, 0, -10}, 1 / km);
    listed(far_one, 20, true);
    listed(near_one, 10, false);  // only in the far pass, yet nearest
    EXPECT_TRUE(pick(50, 50));
    EXPECT_EQ(pointed_object, near_one);
    EXPECT_TRUE(pick(pixel(3, 20), 50));  // beside the near one, within the far one
    EXPECT_EQ(pointed_object, far_one);
}

TEST_F(Picking, MovingOffAnObjectReportsOnceThenNothing) {
    const int p = planet({0, 0, -10}, 1 / km);
    listed(p, 10);
    EXPECT_TRUE(pick(50, 50));
    EXPECT_EQ(pointed_object, p);
    EXPECT_TRUE(pick(90, 90));
    EXPECT_EQ(pointed_object, -1);
    EXPECT_FALSE(pick(90, 90));
    draw.label_modes = nullptr;  // a view without a draw list picks nothing
    EXPECT_FALSE(pick(50, 50));
}

// Labels stand up and to the right of their object and pick the object they name.
TEST_F(Picking, ALabelPicksTheObjectItNames) {
    // A tiny planet one parsec ahead; its name "Mars" 20 text units high, 0.1 pc from its centre.
    const int p = planet({0, 0, -1}, 1e-3 / km);
    const int label = add_label("Mars", p, "", 1, 20, 0.1f, 0, true);
    const int entry = labels[size_t(label)].object;
    listed(entry, 1);
    listed(p, 1);
    // One text unit is 20 / 217.3 pc here; the text starts 0.0707 pc right of and above the centre.
    const double unit = 20 / 217.3, start = 0.0707;
    const int inside_x = pixel(start + unit, 1), inside_y = pixel(start + 0.5 * unit, 1);
    EXPECT_TRUE(pick(inside_x, inside_y));
    EXPECT_EQ(pointed_object, p);
    EXPECT_TRUE(pick(100 - inside_x, inside_y)) << "the pointer left the label";
    EXPECT_EQ(pointed_object, -1) << "nothing left of the object";
    EXPECT_FALSE(pick(inside_x, pixel(start + 1.5 * unit, 1)));  // above the text line
    EXPECT_FALSE(pick(pixel(start + 8 * unit, 1), inside_y));    // past its end
}

TEST_F(Picking, TheAnchorOfOurGalaxysLabelPicksTheGalaxy) {
    eye_from_galactic_center({0, 0, 1e6});
    const int galaxy = register_object(kvl_object(OBJECT_OUR_GALAXY, 0, 0, 1), "OUR_GALAXY");
    fixed_objects.push_back({galactic_center_position() + vector3<double>{0, 0, 1e6 - 10}, 12});
    const int anchor = register_object(kvl_object(OBJECT_FIXED_POINT, 0, 0, 1), "OurGalaxyLabel");
    scene_objects[size_t(anchor)].object.far_size = 1;
    listed(anchor, 10);
    EXPECT_TRUE(pick(50, 50));
    EXPECT_EQ(pointed_object, galaxy);
}

// The spheroid of a planet in its body frame, ellipsoids of minor bodies along the scene axes.
TEST_F(Picking, ShapesAreTestedAsTheBodysEllipsoid) {
    // Planet 1 has its pole along the scene's y axis: the body frame takes y to z.
    append_body_rotation(ROTATION_PLANET, 0, "P1");
    body_rotations[0].body = matrix3<double>{{1, 0, 0, 0, 0, 1, 0, -1, 0}};
    planet({0, 0, 0}, 0);
    const int flat = planet({0, 0, -10}, 4 / km, 0.5);
    listed(flat, 10);
    pick(pixel(3.5, 10), 50);
    EXPECT_EQ(pointed_object, flat) << "within the equator";
    pick(50, pixel(3.5, 10));
    EXPECT_EQ(pointed_object, -1) << "beyond the pole at 2";
    clear_scene_objects();
    list.near_count = 0;

    // Built-in row 14 is a 1000 x 600 x 500 km ellipsoid: lengths below in its long semi-axis.
    constexpr double u = 1000 * km;
    const int long_one = small_body({0, 0, -4 * u}, 14);
    const int shapeless = small_body({3 * u, 0, -4 * u}, -1);
    listed(long_one, 4);
    listed(shapeless, 4);
    EXPECT_TRUE(pick(pixel(0.8, 4), 50));
    EXPECT_EQ(pointed_object, long_one);
    pick(50, pixel(0.8, 4));
    EXPECT_EQ(pointed_object, -1);
    EXPECT_FALSE(pick(pixel(3, 4), 50)) << "a minor body without a shape row is never hit";
    modes[size_t(shapeless)] = LABEL_SMALL;  // drawn as a labelled point: within 5 pixels of it
    EXPECT_TRUE(pick(pixel(3, 4) + 3, 50 + 3));
    EXPECT_EQ(pointed_object, shapeless);
    pick(pixel(3, 4) + 4, 50 + 4);
    EXPECT_EQ(pointed_object, -1);
}

TEST_F(Picking, TheMilkyWayIsPickedOnlyFromOutside) {
    // Looking along the galactic plane towards the centre, the galactic pole up.
    const vector3<double> ahead = MAT_GAL_TO_ECL.column(0), up = MAT_GAL_TO_ECL.column(2);
    const vector3<double> right = cross(ahead, up);
    const matrix3<double> to_world{
        {right.x, up.x, -ahead.x, right.y, up.y, -ahead.y, right.z, up.z, -ahead.z}};
    draw.eye_to_world = to_world;
    draw.world_to_eye = to_world.transposed();
    const int galaxy = register_object(kvl_object(OBJECT_OUR_GALAXY, 0, 0, 1), "OUR_GALAXY");
    listed(galaxy, 1);
    eye_from_galactic_center(ahead * -20000.0);
    pick(pixel(2000, 20000), 50);
    EXPECT_EQ(pointed_object, galaxy) << "along its disc";
    pick(50, pixel(2000, 20000));
    EXPECT_EQ(pointed_object, -1) << "above its thin disc";
    eye_from_galactic_center(ahead * -11000.0);
    EXPECT_FALSE(pick(50, 50));
}

}  // namespace
