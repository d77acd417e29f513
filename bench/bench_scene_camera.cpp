// The camera of a frame: the scene state, then the drawing context of each view (a window and the
// five cube faces of a dome master); and the turn toward a view target from the Earth's
// planetarium, plain and with light time and aberration.
#include <benchmark/benchmark.h>

#include "core/body_positions.h"
#include "core/planet_positions.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"
#include "script/object_table.h"
#include "script/switches.h"

namespace {

void camera_per_view(benchmark::State& state) {
    const int views = int(state.range(0));
    const int target = register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "BENCH_SUN");
    mode_array[TARGET] = target;
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    view_request view;
    view.camera = default_render_camera(1920, 1080);
    view.right = 1920;
    view.bottom = 1080;
    kvl_draw_struct draw;
    for (auto _ : state) {
        const camera_state camera = update_scene_state()->camera;
        for (int v = 0; v < views; ++v) {
            view.view_kind = v == 0 ? 0 : 1;
            setup_render_camera(draw, view, camera);
            benchmark::DoNotOptimize(draw);
        }
    }
    state.SetItemsProcessed(state.iterations() * views);
}
BENCHMARK(camera_per_view)->Arg(1)->Arg(6);

void look_at_from_earth(benchmark::State& state) {
    constexpr double jd = 2460310.5;
    for (int i = 0; i < PLANET_COUNT; ++i) planet_positions[i] = planet_position(i, jd);
    const int earth = register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "BENCH_EARTH");
    const int jupiter = register_object(kvl_object(OBJECT_PLANET, 4, 0, 0), "BENCH_JUPITER");
    mode_array[TARGET] = earth;
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    set_switch_bit(SWITCH_CALC_ABERRATION, state.range(0) != 0);
    const vector3<double> observer = planet_position(2, jd);
    for (auto _ : state) benchmark::DoNotOptimize(calc_look_at_orientation(observer, {1, 0, 0, 0}, jupiter));
    set_switch_bit(SWITCH_CALC_ABERRATION, false);
}
BENCHMARK(look_at_from_earth)->Arg(0)->Arg(1);

}  // namespace
