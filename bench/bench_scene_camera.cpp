// The camera of a frame: the scene state, then the drawing context of each view (a window and the
// five cube faces of a dome master).
#include <benchmark/benchmark.h>

#include "formats/modes.h"
#include "scene/object_table.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"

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
        const camera_state camera = current_scene_state()->camera;
        for (int v = 0; v < views; ++v) {
            view.view_kind = v == 0 ? 0 : 1;
            setup_render_camera(draw, view, camera);
            benchmark::DoNotOptimize(draw);
        }
    }
    state.SetItemsProcessed(state.iterations() * views);
}
BENCHMARK(camera_per_view)->Arg(1)->Arg(6);

}  // namespace
