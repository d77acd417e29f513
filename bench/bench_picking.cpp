// Picking over the default solar system seen from above the inner planets, as the program's F3 view
// shows it (1024 x 640, the names on): the pointer on the Earth's point, on the Earth's name, and
// on empty sky, where every listed object is tested. Time per pick; "entries" is the count of
// objects the view lists. Then a miss through lists of 1,000 to 100,000 objects (a sky full of
// stars), time per pick and per entry.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/constants.h"
#include "display/draw_list_space.h"
#include "display/label_preparation.h"
#include "display/picking.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "frame_bench_support.h"
#include "gl_bench_support.h"
#include "scene/fixed_objects.h"
#include "scene/render_camera_setup.h"
#include "scene/z_list.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "script/view_params.h"
#include "solar/sun.h"

namespace {

const view_rect picking_rect{.left = 0, .right = frame_width, .top = frame_height, .bottom = 0};

void pick_at(benchmark::State& state, int x, int y) {
    frame_setup& s = f3_view_frame();
    for (auto _ : state) benchmark::DoNotOptimize(pick_object_at(s.draw, picking_rect, x, y));
    state.counters["pick"] = per_item(1);
    state.counters["entries"] = s.list.near_count + s.list.far_count;
    state.counters["hit"] = pointed_object >= 0;
}

// The Earth's window position in the view.
vector3<float> earth_on_screen() {
    frame_setup& s = f3_view_frame();
    return project_to_window(s.draw, get_object_position(scene_object(find_object_index("PLNT_EARTH"))));
}

void pick_on_planet(benchmark::State& state) {
    const vector3<float> at = earth_on_screen();
    pick_at(state, int(std::lround(at.x)), int(std::lround(at.y)));
}

void pick_on_name(benchmark::State& state) {
    const vector3<float> at = earth_on_screen();
    pick_at(state, int(std::lround(at.x)) + 20, int(std::lround(at.y)) + 12);
}

void pick_on_empty_sky(benchmark::State& state) {
    pick_at(state, 10, 10);
}

// `count` fixed points spread over a sphere of 1000 pc around the eye, each a sphere of 1 pc, none on
// the ray straight ahead; every one listed in the near pass.
struct crowded_view {
    kvl_draw_struct draw;
    z_list list;
    std::vector<int> modes;
};

crowded_view* make_crowded_view(int count) {
    clear_scene_objects();
    fixed_objects.clear();
    auto* v = new crowded_view;
    v->draw.render_camera.near_frustum = frustum(-1, 1, -1, 1, 1, 1e9);
    v->draw.use_near_planes = true;
    reset_z_list(v->list, count);
    v->modes.assign(size_t(count), LABEL_NONE);
    for (int i = 0; i < count; ++i) {
        const double z = 1 - 2 * (i + 0.5) / count, a = i * 2.399963229728653, r = std::sqrt(1 - z * z);
        vector3<double> p{r * std::cos(a), r * std::sin(a), z};
        if (p.z < -0.99) p.x += 0.2;  // off the ray
        fixed_objects.push_back({p * 1000.0, 0});
        const int index = register_object(kvl_object(OBJECT_FIXED_POINT, i, 0, 0), "F");
        scene_objects[size_t(index)].object.far_size = 1;
        v->list.near_list[size_t(v->list.near_count++)] = {index, float(i)};
    }
    v->draw.z_list = &v->list;
    v->draw.label_modes = &v->modes;
    return v;
}

void pick_through_crowded_list(benchmark::State& state) {
    const int count = int(state.range(0));
    crowded_view* v = make_crowded_view(count);
    const view_rect rect{.left = 0, .right = 100, .top = 100, .bottom = 0};
    for (auto _ : state) benchmark::DoNotOptimize(pick_object_at(v->draw, rect, 50, 50));
    state.counters["pick"] = per_item(1);
    state.counters["entry"] = per_item(count);
    delete v;
    clear_scene_objects();
    fixed_objects.clear();
}

}  // namespace

BENCHMARK(pick_through_crowded_list)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(pick_on_planet)->Unit(benchmark::kMicrosecond);
BENCHMARK(pick_on_name)->Unit(benchmark::kMicrosecond);
BENCHMARK(pick_on_empty_sky)->Unit(benchmark::kMicrosecond);
