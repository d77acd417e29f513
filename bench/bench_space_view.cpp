// One space-view frame of the default solar system seen from above the inner planets, drawn into
// an off-screen target of 1024 x 640: the draw-list build alone, and the build with the world
// drawing (both passes, the Sun, point markers and orbit curves) up to glFinish. Time per frame.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "core/constants.h"
#include "core/planet_records.h"
#include "display/draw_list_space.h"
#include "display/scene_rendering.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "frame_bench_support.h"
#include "gfx/frame_buffer.h"
#include "gl_bench_support.h"
#include "scene/render_camera_setup.h"
#include "scene/z_list.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/orbit_curves.h"
#include "solar/planet_orbits.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"

namespace {

frame_setup& default_solar_system() {
    static frame_setup* setup = [] {
        frame_setup* s = load_solar_system_frame(
            {SWITCH_SUN_DISP, SWITCH_SUN_GLARE, SWITCH_PLANET_DISP, SWITCH_PLANET_ORBIT});
        update_orbit_curves(frame_jd);
        s->camera.position = {0, 0, 6.4 * AU_IN_PC_EXACT};
        s->camera.world_to_gl = 2e7;  // the scale of the default program, 1e-4 parsecs
        s->state.main_mode = MODE_MAIN_SPACE;
        s->state.target_index = sun_object_index();
        return s;
    }();
    return *setup;
}

void space_view_draw_list(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    frame_setup& s = default_solar_system();
    for (auto _ : state) {
        render_camera_init(s.draw, s.view, s.camera, s.state);
        build_draw_list_space(&s.draw, 1);
        benchmark::DoNotOptimize(s.list.near_count);
    }
    state.counters["frame"] = per_item(1);
}

void space_view_frame(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    frame_setup& s = default_solar_system();
    gl_frame_buffer target;
    if (!bind_frame_target(target, state)) return;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        render_camera_init(s.draw, s.view, s.camera, s.state);
        build_draw_list_space(&s.draw, 1);
        draw_world(s.draw);
        glFinish();
    }
    state.counters["frame"] = per_item(1);
    target.release();
}

}  // namespace

BENCHMARK(space_view_draw_list)->Unit(benchmark::kMicrosecond);
BENCHMARK(space_view_frame)->Unit(benchmark::kMicrosecond);
