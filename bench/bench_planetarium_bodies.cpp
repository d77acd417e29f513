// The solar-system bodies of one planetarium frame seen from Tokyo, looking south 30 degrees up, into
// an off-screen target of 1024 x 640: the Sun's disc, the planets and the Moon sorted and drawn by
// the object list (Arg 0 at real scale, where the planets are a few pixels at most; Arg 5 at the
// largest ZOOM, where every planet is a lit spheroid and Saturn has its ring halves), up to glFinish.
// Time per frame.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bodies/planetarium_objects.h"
#include "core/constants.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "display/planetarium_composition.h"
#include "display/scene_rendering.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "frame_bench_support.h"
#include "gfx/frame_buffer.h"
#include "gfx/gl_matrices.h"
#include "gl_bench_support.h"
#include "scene/landing_site.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "scene/surface_frames.h"
#include "scene/z_list.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/planet_orbits.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"

namespace {

void add_moon() {
    satellite moon;
    moon.key = "SAT_E_MOON";
    moon.planet_index = 2;
    moon.frame_type = ORBIT_MOON;
    moon.radii[0] = moon.radii[1] = moon.radii[2] = 1737.4;
    satellites.append(moon, moon.key);
}

frame_setup& tokyo_sky() {
    static frame_setup* setup = [] {
        frame_setup* s = load_solar_system_frame({SWITCH_SUN_DISP, SWITCH_PLANET_DISP, SWITCH_SATELLITE_DISP,
                                                  SWITCH_GROUND_DISP, SWITCH_GRID_HORIZONTAL_DISP});
        add_moon();
        update_solar_system_positions(frame_jd, true);
        stand_at_landing_site(*s, 30);
        return s;
    }();
    return *setup;
}

void draw_bodies(const kvl_draw_struct& draw) {
    const frustum& f = draw.render_camera.far_frustum;
    set_frustum({f.left, f.bottom, f.right, f.top, f.near, f.far});
    double m[16];
    view_modelview(draw, m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(m);
    glScaled(draw.sky_radius, draw.sky_radius, draw.sky_radius);
    std::vector<plnt_obj_z>& list = planetarium_object_list;
    list.clear();
    add_sun_to_planetarium_list(list, draw);
    collect_planetarium_objects(list, draw, 0, PLANETARIUM_PLANETS - 1);
    add_satellite_to_planetarium_list(moon_satellite_index(), list, draw);
    draw_obj_list_planetarium(draw, list, PLANETARIUM_DRAWING_RADIUS, false);
}

void planetarium_bodies(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    frame_setup& s = tokyo_sky();
    set_mode_if_valid(ZOOM, int(state.range(0)));
    gl_frame_buffer target;
    if (!bind_frame_target(target, state)) return;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        render_camera_init(s.draw, s.view, s.camera, s.state);
        draw_bodies(s.draw);
        glFinish();
    }
    state.counters["frame"] = per_item(1);
    set_mode_if_valid(ZOOM, 0);
    target.release();
}

}  // namespace

BENCHMARK(planetarium_bodies)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
