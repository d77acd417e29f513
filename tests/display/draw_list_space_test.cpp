// The space-view draw list over globular clusters placed on the view axis (their positions and radii
// come through the seams), stars sized by a fixed point-size function, and a camera at the origin
// looking along -z with one GL unit per parsec.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "core/small_body_records.h"
#include "deepsky/globular_clusters.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_indexes.h"
#include "deepsky/star_point_size.h"
#include "deepsky/star_services.h"
#include "display/draw_list_space.h"
#include "display/label_preparation.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/label.h"
#include "guides/subtitles.h"
#include "scene/draw_fades.h"
#include "scene/label_objects.h"
#include "scene/render_camera_setup.h"
#include "scene/star_sprite_scale.h"
#include "scene/z_list.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "support/record_table_guard.h"

namespace {

constexpr double PX = 0.001;  // radians per pixel
constexpr double NEAR = 1, SPLIT = 1000, FAR = 1e6;

struct cluster {
    vector3<float> position;
    double radius;
};

// A cluster whose apparent diameter is `pixels` at distance d along -z (size 5 R, r = 1.1 size).
cluster on_axis(double d, double pixels) {
    return {{0, 0, float(-d)}, pixels * PX * d / 11};
}

class DrawListSpace : public testing::Test {
  protected:
    std::vector<kvl_star> saved_stars;
    std::vector<globular_cluster> saved_clusters;
    std::vector<int> saved_star_objects;
    std::unique_ptr<octree_node<float>> saved_octree;
    fast_pow saved_pow = image_pow_table;
    kvl_draw_struct draw;
    z_list list;
    std::vector<int> modes;

    void SetUp() override {
        clear_scene_objects();
        clear_all_switches();
        saved_stars.swap(stars);
        saved_star_objects.swap(all_star_objects);
        saved_octree.swap(star_octree.root);
        // Point sizes are the square roots of the brightness values.
        image_pow_table = fast_pow(0.5f);
        set_switch_bit(SWITCH_GLOB_CLSTR_DISP, true);
        saved_clusters.swap(globular_clusters);
        draw.main_mode = 1;
        draw.view_scale = 2000;
        draw.pixel_size = float(PX);
        draw.render_camera.near_frustum.near = float(NEAR);
        draw.render_camera.near_frustum.far = float(SPLIT);
        draw.render_camera.far_frustum.far = float(FAR);
        // A 90-degree frustum: left, right, bottom, top; near and far far away.
        const double a = std::sqrt(0.5);
        const vector3<double> n[6] = {{-a, 0, a}, {a, 0, a}, {0, -a, a}, {0, a, a}, {0, 0, 1}, {0, 0, -1}};
        for (int i = 0; i < 6; ++i) {
            draw.near_plane_normals[i] = draw.far_plane_normals[i] = n[i];
            draw.near_plane_offsets[i] = draw.far_plane_offsets[i] = i < 4 ? 0 : -1e12;
        }
        draw.z_list = &list;
        draw.label_modes = &modes;
    }
    void TearDown() override {
        reset_subtitles();
        clear_scene_objects();
        clear_all_switches();
        stars.swap(saved_stars);
        globular_clusters.swap(saved_clusters);
        all_star_objects.swap(saved_star_objects);
        star_octree.root.swap(saved_octree);
        image_pow_table = saved_pow;
    }

    // The eye moved to `eye`, still looking along -z: the view's translation and side planes follow.
    void place_eye(const vector3<double>& eye) {
        draw.eye_position = eye;
        draw.eye_translation = vector3<double>{} - eye;
        for (int i = 0; i < 4; ++i)
            draw.near_plane_offsets[i] = draw.far_plane_offsets[i] = -dot(draw.near_plane_normals[i], eye);
    }

    // A star record of brightness `luminosity` at `position`, as star `index` of the catalogue.
    static void star_at(int index, const vector3<double>& position, float luminosity) {
        if (stars.size() <= size_t(index)) stars.resize(size_t(index) + 1);
        stars[size_t(index)].position = position;
        stars[size_t(index)].luminosity = luminosity;
    }
    // The brightness that gives a star at distance d the point size p, with the sprite scale the last
    // build set.
    static float luminosity_for(double p, double d) { return float(p * p * d * d / star_sprite_scale); }
    // An octree whose root box holds the whole scene, so that no view finds the stars outside it.
    static void octree_around_everything() {
        tree_bbox3<float> box;
        box.empty = 0;
        box.min = {-1e6f, -1e6f, -1e6f};
        box.max = {1e6f, 1e6f, 1e6f};
        star_octree.root = std::make_unique<octree_node<float>>(nullptr, box);
    }

    int add(const cluster& c, float bias = 0) {
        globular_cluster record;
        record.position = c.position;
        record.radius = float(c.radius);
        globular_clusters.push_back(record);
        const int n = int(globular_clusters.size());
        return register_object(kvl_object(OBJECT_GLOBULAR_CLUSTER, n - 1, bias, 1), "C" + std::to_string(n));
    }
    int prepare(int i, int& mode) {
        return prepare_scene_object(i, scene_objects[size_t(i)].object, &draw, 1, NEAR, SPLIT, FAR, mode);
    }
};

}  // namespace

TEST_F(DrawListSpace, KindByDistanceTable) {
    struct row {
        const char* what;
        cluster c;
        int pass;
        int as_point;
        double depth;
        double pull_in;
    };
    const double up = 1 + 1e-6, down = 1 - 1e-6;
    const row rows[] = {
        {"behind the eye", {{0, 0, 50}, 1}, PASS_HIDDEN, -1, 0, 0},
        {"outside the side planes", {{500, 0, -100}, 1}, PASS_HIDDEN, -1, 0, 0},
        {"at 1.27 px", on_axis(100, 1.27 * up), PASS_NEAR, 0, 100, 1},
        {"just below 1.27 px: a point", on_axis(100, 1.27 * down), PASS_NEAR, 1, 100, 1},
        {"a point marker well below 1.27 px", on_axis(100, 0.01), PASS_NEAR, 1, 100, 1},
        {"near only", on_axis(500, 20), PASS_NEAR, 0, 500, 1},
        {"far only", on_axis(5000, 20), PASS_FAR, 0, 5000, 1},
        {"straddling the split", {{0, 0, -999}, 1}, PASS_BOTH, 0, 999, 1},
        {"pulled in to 0.9 far", on_axis(2e6, 20), PASS_FAR, 0, 0.9 * FAR, 0.45},
    };
    for (const row& r : rows) {
        clear_scene_objects();
        globular_clusters.clear();
        const int i = add(r.c);
        int mode = -1;
        EXPECT_EQ(prepare(i, mode), r.pass) << r.what;
        const kvl_object& e = scene_objects[size_t(i)].object;
        if (r.as_point >= 0) {
            EXPECT_EQ(e.as_point, r.as_point) << r.what;
        }
        if (r.pass == PASS_HIDDEN) continue;
        EXPECT_NEAR(e.depth, r.depth, r.depth * 1e-6) << r.what;
        EXPECT_NEAR(e.pull_in, r.pull_in, 1e-12) << r.what;
        EXPECT_NEAR(e.offset.norm(), r.depth, r.depth * 1e-6) << r.what;
        EXPECT_TRUE(std::isfinite(e.fade)) << r.what;
    }
}

// From 5000 pc the cluster's name may show at any scale, but the cluster is drawn only from scale 1000:
// below it the caption attached to the cluster would stand alone where the cluster is not.
TEST_F(DrawListSpace, ACaptionOnAnObjectIsDrawnOnlyWithTheObject) {
    set_switch_bit(SWITCH_PLANET_NAME, true);
    set_switch_bit(SWITCH_SUBTITLES_DISP, true);
    draw.origin_distance = 5000;
    const int cluster_index = add(on_axis(500, 20));
    const int caption = register_object(kvl_object(OBJECT_SUBTITLE, 0, 0, 0), "SUBTITLE_A");
    subtitle_window& window = subtitle_windows()["A"];
    window.type = SUBTITLE_OBJECT_LABEL;
    window.object_key = "C1";
    subtitle_objects() = {{"A", cluster_index, "C1"}};
    const struct {
        double scale;
        bool drawn;
    } rows[] = {{2000, true}, {500, false}};
    for (const auto& r : rows) {
        draw.view_scale = r.scale;
        int mode = -1;
        EXPECT_EQ(prepare(cluster_index, mode) != PASS_HIDDEN, r.drawn) << r.scale;
        EXPECT_EQ(prepare(caption, mode) != PASS_HIDDEN, r.drawn) << r.scale;
    }
}

TEST_F(DrawListSpace, AnObjectAtTheEyeIsHiddenWithoutNaN) {
    const int i = add({{0, 0, 0}, 1});
    int mode = -1;
    EXPECT_EQ(prepare(i, mode), PASS_HIDDEN);
    const kvl_object& e = scene_objects[size_t(i)].object;
    EXPECT_FALSE(std::isnan(e.depth));
    EXPECT_FALSE(std::isnan(e.fade));
    EXPECT_EQ(mode, LABEL_NONE);
}

TEST_F(DrawListSpace, BuildSortsByDepthPlusBiasAndSplitsThePasses) {
    // An Oort-cloud-like bias sorts in front of a plain object at the same depth, a black-hole-like
    // one behind it; the far object only in the far list.
    const int plain = add(on_axis(500, 20));
    const int front = add(on_axis(500, 20), -0.1f);
    const int behind = add(on_axis(500, 20), 0.1f);
    const int far = add(on_axis(5000, 20));
    const int hidden = add({{0, 0, 10}, 1});
    build_draw_list_space(&draw, 1);
    ASSERT_EQ(list.near_count, 3);
    EXPECT_EQ(list.near_list[0].index, front);
    EXPECT_EQ(list.near_list[1].index, plain);
    EXPECT_EQ(list.near_list[2].index, behind);
    EXPECT_FLOAT_EQ(list.near_list[0].key, 500 - 0.1f);
    ASSERT_EQ(list.far_count, 1);
    EXPECT_EQ(list.far_list[0].index, far);
    EXPECT_EQ(modes.size(), 5u);
    EXPECT_EQ(modes[size_t(hidden)], LABEL_NONE);
    EXPECT_EQ(modes[size_t(plain)], LABEL_SMALL);  // a body 20 / 5.5 px wide
    EXPECT_EQ(list.label_count, 4);
}

TEST_F(DrawListSpace, LabelModesByApparentSize) {
    // Far size R is 1/5.5 of the visibility radius: 20 px visible means about 3.6 px of body.
    const int wide = add(on_axis(500, 40));
    const int small = add(on_axis(500, 20));
    const int unlabelled = add(on_axis(500, 40));
    scene_objects[size_t(unlabelled)].object.flag = 0;
    int mode = -1;
    prepare(wide, mode);
    EXPECT_EQ(mode, LABEL_LARGE);
    prepare(small, mode);
    EXPECT_EQ(mode, LABEL_SMALL);
    prepare(unlabelled, mode);
    EXPECT_EQ(mode, LABEL_NONE);
}

TEST_F(DrawListSpace, AStarLabelNeedsVOfFive) {
    // With point size p the star's v is (2.2 p 9e-4 / px)^2 at any distance.
    star_at(0, {0, 0, -100}, 1);
    const int star = register_object(kvl_object(OBJECT_STAR, 0, 0, 1), "STAR");
    draw.size_factors[0] = 1;
    build_draw_list_space(&draw, 1);  // sets the sprite scale
    const auto point_size_for = [](double v) { return std::sqrt(v) * PX / (2.2 * 9e-4); };
    for (const auto& [v, expected] : {std::pair{4.99, LABEL_NONE}, std::pair{5.01, LABEL_SMALL}}) {
        stars[0].luminosity = luminosity_for(point_size_for(v), 100);
        int mode = -1;
        EXPECT_NE(prepare(star, mode), PASS_HIDDEN) << v;
        EXPECT_EQ(mode, expected) << v;
    }
    // Below 1.27 px a star is hidden unless it is a marked exoplanet host.
    stars[0].luminosity = luminosity_for(point_size_for(1.5), 100);
    int mode = -1;
    EXPECT_EQ(prepare(star, mode), PASS_HIDDEN);
}

TEST_F(DrawListSpace, AStarsNameGoesWithTheStarsOwnLabelMode) {
    star_at(0, {0, 0, -100}, 1);
    stars[0].show_name = 1;
    stars[0].label_width = 3;
    octree_around_everything();
    set_switch_bit(SWITCH_STAR_DISP, true);
    set_switch_bit(SWITCH_STAR_NAME, true);
    draw.size_factors[0] = 1;
    draw.origin_distance = 10;
    const int star = register_object(kvl_object(OBJECT_STAR, 0, 0, 1), "STAR");
    all_star_objects = {star};
    const int name = labels[size_t(add_label("STAR", star, "NameObject", 1, 1, 0, 0, true))].object;
    const auto name_listed = [this, name] {
        build_draw_list_space(&draw, 1);
        const auto has = [name](const std::vector<z_list_elem>& l, int count) {
            return std::any_of(l.begin(), l.begin() + count,
                               [name](const z_list_elem& e) { return e.index == name; });
        };
        return has(list.near_list, list.near_count) || has(list.far_list, list.far_count);
    };
    build_draw_list_space(&draw, 1);  // sets the sprite scale
    for (const auto& [v, expected] : {std::pair{4.99, false}, std::pair{5.01, true}}) {
        stars[0].luminosity = luminosity_for(std::sqrt(v) * PX / (2.2 * 9e-4), 100);
        EXPECT_EQ(name_listed(), expected) << v;
    }
    // Out of this view's star list, the star keeps no label mode of the frame before, nor its name.
    all_star_objects.clear();
    EXPECT_FALSE(name_listed());
    EXPECT_EQ(modes[size_t(star)], LABEL_NONE);
    labels.clear();
}

TEST(DrawListScales, SizeScaleAndFadeRamps) {
    EXPECT_EQ(star_size_scale(500), 1);
    EXPECT_EQ(star_size_scale(100), 1);
    EXPECT_NEAR(star_size_scale(5000), 17, 1e-12);
    EXPECT_EQ(fade_in(0.5), 0);
    EXPECT_FLOAT_EQ(fade_in(3), 0.5f);
    EXPECT_EQ(fade_in(6), 1);
    EXPECT_EQ(fade_out(0.1), 1);
    EXPECT_FLOAT_EQ(fade_out(0.6), 0.5f);
    EXPECT_EQ(fade_out(1.5), 0);
}

TEST_F(DrawListSpace, PointFadesOfMinorBodiesAndTheBlackHole) {
    // Both far below 1.27 pixels, so drawn as point markers with their own fades.
    const record_table_guard<vector_map<small_object>> small_body_records{small_objects};
    small_objects.append(small_object{}, "CERES");
    set_switch_bit(SWITCH_MINOR_PLANET_DISP, true);
    set_switch_bit(SWITCH_SGR_A_ST_DISP, true);
    const int body = register_object(kvl_object(OBJECT_SMALL_BODY, 0, 0, 0), "CERES");
    const int hole = register_object(kvl_object(OBJECT_GALACTIC_CENTER, 0, 0, 0), "SGR_A");
    const double au = AU_IN_PC_EXACT;
    // h = min(1, 1.5 / (px / 0.001)) is 1 here; t = |position| / s.
    draw.view_scale = au;
    struct row {
        const char* what;
        int object;
        double t;  // minor body: t; black hole: its distance from the eye, parsecs
        bool target;
        double fade;  // 0: hidden
    };
    const row rows[] = {
        {"minor body inside t = 1", body, 0.5, false, 1},
        {"minor body fading out", body, 2.5, false, 0.5},
        {"minor body beyond t = 4", body, 4.5, false, 0},
        {"the target beyond t = 4", body, 4.5, true, 1},
        {"minor body fading in near the Sun", body, 0.02, false, std::pow(0.019 / 0.039, 3)},
        {"minor body too faint near the Sun", body, 0.01, false, 0},
        {"black hole within 1 pc", hole, 0.9, false, 1},
        {"black hole fading", hole, 2.5, false, 0.5},
        {"black hole beyond 4 pc", hole, 4.5, false, 0},
    };
    for (const row& r : rows) {
        small_objects[0].orbit.position = {0, 0, -r.t};
        // The black hole is at the galactic centre, the eye r.t parsecs from it along +z.
        place_eye(r.object == hole ? galactic_center_position() + vector3<double>{0, 0, r.t}
                                   : vector3<double>{});
        draw.target_index = r.target ? r.object : -1;
        kvl_object& e = scene_objects[size_t(r.object)].object;
        int mode = -1;
        const int pass = prepare_scene_object(r.object, e, &draw, 1, 1e-12, SPLIT, FAR, mode);
        if (r.fade == 0) {
            EXPECT_EQ(pass, PASS_HIDDEN) << r.what;
            continue;
        }
        EXPECT_EQ(pass, PASS_NEAR) << r.what;
        EXPECT_EQ(e.as_point, 1) << r.what;
        EXPECT_NEAR(e.fade, r.fade, 1e-6) << r.what;
    }
}

TEST_F(DrawListSpace, AnExoplanetHostBelowTheThresholdShowsFaded) {
    // v of a star is (2.2 p 9e-4 / px)^2 at any distance.
    star_at(0, {0, 0, -100}, 1);
    const int star = register_object(kvl_object(OBJECT_STAR, 0, 0, 1), "STAR");
    build_draw_list_space(&draw, 1);  // sets the sprite scale
    const auto point_size_for = [](double v) { return std::sqrt(v) * PX / (2.2 * 9e-4); };
    struct row {
        const char* what;
        int star_mark;
        bool is_host;
        double v;
        bool shown;
    };
    const row rows[] = {
        {"marked host", 2, true, 0.8, true},
        {"marked host too faint", 2, true, 0.09, false},
        {"host without the marks", 1, true, 0.8, false},
        {"marks on, not a host", 2, false, 0.8, false},
    };
    for (const row& r : rows) {
        mode_array[STAR_MARK] = r.star_mark;
        stars[0].exoplanet_host = r.is_host;
        stars[0].luminosity = luminosity_for(point_size_for(r.v), 100);
        int mode = -1;
        kvl_object& e = scene_objects[size_t(star)].object;
        const int pass = prepare(star, mode);
        EXPECT_EQ(pass != PASS_HIDDEN, r.shown) << r.what;
        if (!r.shown) continue;
        EXPECT_EQ(e.as_point, 0) << r.what;
        EXPECT_NEAR(e.fade, r.v / 1.6129, 1e-3) << r.what;
        EXPECT_EQ(mode, LABEL_NONE) << r.what;
    }
    mode_array[STAR_MARK] = 0;
}

TEST_F(DrawListSpace, FaceQuadtreesBelowScale002AgreeWithBruteForce) {
    // Six faces of a cube 0.02 pc across around the eye, each with its own axes and offsets, one
    // random point per node of a two-level tree; the view's 90-degree frustum looks along -z.
    const vector3<float> axes[6][3] = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
                                       {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}};
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<vector3<double>> world;
    const float h = 0.01f;
    for (int f = 0; f < 6; ++f) {
        quadtree<float>& tree = star_face_quadtrees[f];
        tree.axis_u = axes[f][0];
        tree.axis_v = axes[f][1];
        tree.normal = axes[f][2];
        tree.offset_u = 0.001f * unit(rng);
        tree.offset_v = 0.001f * unit(rng);
        tree.offset_n = -h;
        // Face coordinates (a, b, 0) stand at a u + b v - (u ou + v ov + n on) in the world.
        const auto place = [&](quadtree_node<float>& node, float cu, float cv, float half) {
            node.centre = {cu, cv, 0};
            node.size = {2 * half, 2 * half, 0};
            const float a = cu + half * unit(rng), b = cv + half * unit(rng);
            const vector3<float> p = tree.axis_u * (a - tree.offset_u) + tree.axis_v * (b - tree.offset_v) +
                                     tree.normal * (-tree.offset_n);
            node.items.push_back(int(world.size()));
            world.push_back({p.x, p.y, p.z});
        };
        tree.root = std::make_unique<quadtree_node<float>>();
        place(*tree.root, 0, 0, h);
        for (int k = 0; k < 4; ++k) {
            auto child = std::make_unique<quadtree_node<float>>();
            place(*child, (k & 1) ? h / 2 : -h / 2, (k & 2) ? h / 2 : -h / 2, h / 2);
            tree.root->children[size_t(k)] = std::move(child);
        }
    }
    draw.view_scale = 0.01;
    const std::vector<int>& visible = collect_visible_stars(draw);
    std::vector<int> sorted(visible.begin(), visible.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    const auto [normals, offsets] = current_planes(draw);
    int inside = 0;
    for (int i = 0; i < int(world.size()); ++i) {
        bool in = true;
        for (int k = 0; k < 5; ++k) in = in && dot(normals[k], world[size_t(i)]) + offsets[k] <= 0;
        inside += in;
        if (in) {
            EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), i)) << i;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_LT(sorted.size(), world.size());  // the faces behind the eye are left out
    for (quadtree<float>& tree : star_face_quadtrees) tree = {};
}

TEST_F(DrawListSpace, ManyStarsGiveTheListsOfOneSerialPass) {
    // Enough stars for the build to share them among threads; the lists and label modes must be
    // those of preparing every star in turn.
    std::vector<int> all;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> spread(-300, 300);
    std::lognormal_distribution<float> lum(0, 2);
    for (int i = 0; i < 40000; ++i) {
        star_at(i, {spread(rng), spread(rng), spread(rng)}, lum(rng));
        all.push_back(register_object(kvl_object(OBJECT_STAR, i, 0, 1), "S" + std::to_string(i)));
    }
    all_star_objects = all;
    octree_around_everything();
    set_switch_bit(SWITCH_STAR_DISP, true);
    draw.view_scale = 1000;
    build_draw_list_space(&draw, 1);

    std::vector<z_list_elem> lists[3];
    std::vector<int> serial_modes(all.size());
    for (int i : all) {
        int mode = LABEL_NONE;
        const int pass = prepare(i, mode);
        serial_modes[size_t(i)] = mode;
        const kvl_object& e = scene_objects[size_t(i)].object;
        const z_list_elem elem{i, e.depth + e.depth_bias};
        if (pass & PASS_NEAR) lists[0].push_back(elem);
        if (pass & PASS_FAR) lists[1].push_back(elem);
        if (pass != PASS_HIDDEN && mode != LABEL_NONE) lists[2].push_back(elem);
    }
    const auto ordered = [](std::vector<z_list_elem> v) {
        std::sort(v.begin(), v.end(), [](const z_list_elem& a, const z_list_elem& b) {
            return a.key != b.key ? a.key < b.key : a.index < b.index;
        });
        std::vector<std::pair<int, float>> out;
        for (const z_list_elem& e : v) out.emplace_back(e.index, e.key);
        return out;
    };
    const std::vector<z_list_elem> built[3] = {
        {list.near_list.begin(), list.near_list.begin() + list.near_count},
        {list.far_list.begin(), list.far_list.begin() + list.far_count},
        {list.label_list.begin(), list.label_list.begin() + list.label_count}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ordered(built[k]), ordered(lists[k])) << "list " << k;
        EXPECT_TRUE(std::is_sorted(built[k].begin(), built[k].end())) << "list " << k;
    }
    EXPECT_GT(list.near_count + list.far_count, 100);
    EXPECT_EQ(modes, serial_modes);
}
