#pragma once
// One frame of the default solar system at a fixed date, into an off-screen target of 1024 x 640:
// the solar system loaded once, the view request of the frame, and the camera of an observer at
// the landing site, as the frame benchmarks share them.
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
#include "gfx/font_faces.h"
#include "gfx/frame_buffer.h"
#include "platform/system.h"
#include "scene/landing_site.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "scene/surface_frames.h"
#include "scene/z_list.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/orbit_curves.h"
#include "solar/planet_orbits.h"
#include "solar/planets.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"

constexpr int frame_width = 1024, frame_height = 640;
constexpr double frame_jd = 2461387.5;

struct frame_setup {
    kvl_draw_struct draw;
    z_list list;
    std::vector<int> modes;
    view_request view;
    camera_state camera;
    render_state state;
};

// The colours, the Sun and the planets at frame_jd, with these switches on; a new frame set up
// for them.
inline frame_setup* load_solar_system_frame(std::initializer_list<int> switches) {
    for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
    init_sun_object();
    load_planets();
    normalise_planet_elements();
    init_planet_orbits();
    update_solar_system_positions(frame_jd, true);
    for (int id : switches) set_switch_bit(id, true);
    auto* s = new frame_setup;
    s->view.camera = default_render_camera(frame_width, frame_height);
    s->view.z_list = &s->list;
    s->view.label_modes = &s->modes;
    s->view.right = frame_width;
    s->view.bottom = frame_height;
    s->state.julian_date = frame_jd;
    return s;
}

// The program's F3 view, the solar system seen from above the inner planets with the names and
// orbits on, its draw list built; set up once.
inline frame_setup& f3_view_frame() {
    static frame_setup* setup = [] {
        init_freetype();
        reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0);
        frame_setup* s = load_solar_system_frame(
            {SWITCH_SUN_DISP, SWITCH_SUN_NAME, SWITCH_PLANET_DISP, SWITCH_PLANET_NAME, SWITCH_PLANET_ORBIT});
        update_orbit_curves(frame_jd);
        s->camera.position = {0, 0, 6.4 * AU_IN_PC_EXACT};
        s->camera.world_to_gl = 2e7;  // the scale of the default program, 1e-4 parsecs
        s->state.main_mode = MODE_MAIN_SPACE;
        s->state.target_index = sun_object_index();
        render_camera_init(s->draw, s->view, s->camera, s->state);
        build_draw_list_space(&s->draw, 1);
        return s;
    }();
    return *setup;
}

// On the Earth at the landing site, looking south at this altitude (degrees).
inline void stand_at_landing_site(frame_setup& s, double altitude) {
    const int earth = find_object_index("PLNT_EARTH");
    const location site = current_location();
    const kvl_object& target = scene_object(earth);
    s.camera.position =
        get_object_position(target) + geodetic_to_scene(site.longitude, site.latitude, 0) * M_TO_PC;
    s.camera.orientation = planetarium_orientation(target, site.longitude, site.latitude, 180, altitude);
    s.camera.world_to_gl = 1;
    s.state.main_mode = MODE_MAIN_PLANETARIUM;
    s.state.target_index = earth;
    s.state.target_position = get_object_position(target);
}

// The off-screen target of the frame, bound with its viewport; false (the benchmark skipped) without one.
inline bool bind_frame_target(gl_frame_buffer& target, benchmark::State& state) {
    if (!target.create(COLOR_RENDERBUFFER, frame_width, frame_height, true, false)) {
        state.SkipWithError("no frame buffer");
        return false;
    }
    target.bind();
    glViewport(0, 0, frame_width, frame_height);
    return true;
}
