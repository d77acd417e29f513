// The draw lists of one view over generated stars spread over a few hundred parsecs (all handed in
// by the star index), with random brightness: the space view's and the planetarium's. Time per object.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "deepsky/draw_list_planetarium.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_indexes.h"
#include "deepsky/star_services.h"
#include "display/draw_list_space.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/render_camera_setup.h"
#include "scene/z_list.h"
#include "script/object_table.h"
#include "script/switches.h"

namespace {

// The star catalogue's own records, the star index handing every star in and an octree holding them.
void generate(int n) {
    clear_scene_objects();
    stars.clear();
    all_star_objects.clear();
    image_pow_table = fast_pow(0.5f);
    std::mt19937 rng(1);
    std::normal_distribution<double> spread(0, 150);
    std::lognormal_distribution<float> lum(0, 2);
    for (int i = 0; i < n; ++i) {
        kvl_star s;
        s.position = {spread(rng), spread(rng), spread(rng)};
        s.luminosity = lum(rng);
        stars.push_back(s);
        all_star_objects.push_back(
            register_object(kvl_object(OBJECT_STAR, i, 0, 1), "STAR" + std::to_string(i)));
    }
    ++star_index_builds;
    tree_bbox3<float> box;
    box.empty = 0;
    box.min = {-1e6f, -1e6f, -1e6f};
    box.max = {1e6f, 1e6f, 1e6f};
    star_octree.root = std::make_unique<octree_node<float>>(nullptr, box);
}

void draw_list_space(benchmark::State& state) {
    const int n = int(state.range(0));
    generate(n);
    set_switch_bit(SWITCH_STAR_DISP, true);
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    view_request view;
    view.camera = default_render_camera(1920, 1080);
    view.right = 1920;
    view.bottom = 1080;
    z_list list;
    std::vector<int> modes;
    view.z_list = &list;
    view.label_modes = &modes;
    kvl_draw_struct draw;
    camera_state camera;
    camera.position = {0, 0, 0};
    camera.world_to_gl = 2000.0 / 1000;
    setup_render_camera(draw, view, camera);
    draw.view_scale = 1000;
    for (auto _ : state) {
        build_draw_list_space(&draw, 1);
        benchmark::DoNotOptimize(list.near_count + list.far_count);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_object"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["listed"] = double(list.near_count + list.far_count);
}
BENCHMARK(draw_list_space)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The planetarium view's visible stars from an observer at the origin looking along -z.
void draw_list_planetarium(benchmark::State& state) {
    const int n = int(state.range(0));
    generate(n);
    kvl_draw_struct draw;
    draw.main_mode = MODE_MAIN_PLANETARIUM;
    draw.sky_radius = 2e6f;
    draw.render_camera = default_render_camera(1920, 1080);
    for (auto _ : state) {
        build_draw_list_planetarium(draw);
        benchmark::DoNotOptimize(planetarium_visible_stars.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_star"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["listed"] = double(planetarium_visible_stars.size());
}
BENCHMARK(draw_list_planetarium)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
