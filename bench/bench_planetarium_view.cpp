// One planetarium frame of the default solar system seen from Tokyo, looking south 18 degrees up,
// into an off-screen target of 1024 x 640: the object list alone (the Sun, planets and their view
// records), and the list with the composition of the whole frame (ground, horizon grid and compass)
// up to glFinish. Time per frame.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bodies/planetarium_objects.h"
#include "core/constants.h"
#include "core/planet_records.h"
#include "deepsky/draw_list_planetarium.h"
#include "display/scene_rendering.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "frame_bench_support.h"
#include "gfx/frame_buffer.h"
#include "gl_bench_support.h"
#include "scene/landing_site.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "scene/surface_frames.h"
#include "scene/z_list.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/planet_orbits.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"

namespace {

frame_setup& tokyo_sky() {
    static frame_setup* setup = [] {
        frame_setup* s = load_solar_system_frame({SWITCH_SUN_DISP, SWITCH_PLANET_DISP, SWITCH_SATELLITE_DISP,
                                                  SWITCH_GROUND_DISP, SWITCH_GRID_HORIZONTAL_DISP});
        stand_at_landing_site(*s, 18);
        return s;
    }();
    return *setup;
}

void planetarium_object_list_build(benchmark::State& state) {
    frame_setup& s = tokyo_sky();
    render_camera_init(s.draw, s.view, s.camera, s.state);
    for (auto _ : state) {
        planetarium_object_list.clear();
        add_sun_to_planetarium_list(planetarium_object_list, s.draw);
        collect_planetarium_objects(planetarium_object_list, s.draw, 0, PLANETARIUM_PLANETS - 1);
        benchmark::DoNotOptimize(planetarium_object_list.data());
    }
    state.counters["frame"] = per_item(1);
}

void planetarium_frame(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    frame_setup& s = tokyo_sky();
    gl_frame_buffer target;
    if (!bind_frame_target(target, state)) return;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        render_camera_init(s.draw, s.view, s.camera, s.state);
        build_draw_list_planetarium(s.draw);
        draw_world(s.draw);
        glFinish();
    }
    state.counters["frame"] = per_item(1);
    target.release();
}

}  // namespace

BENCHMARK(planetarium_object_list_build)->Unit(benchmark::kMicrosecond);
BENCHMARK(planetarium_frame)->Unit(benchmark::kMicrosecond);
