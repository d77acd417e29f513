#pragma once
// The Earth as the ground of a view from its surface, for the GL tests of the sky and the bodies seen
// from a landing site: the planet table without textures, the Earth the one body that turns
// (rotation entry 0) and the view's target, no satellites, the switches cleared and no zoom.
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "gfx/kvl_draw_struct.h"
#include "scene/locations.h"
#include "scene/surface_frames.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/switches.h"

inline constexpr int GROUND_EARTH = 2;

// UTC as two parts of a JD, and TT.
struct utc_instant {
    double utc1, utc2;
    double tt() const { return utc1 + utc2 + (37 + 32.184) / 86400; }
};

// The tables and the planetarium view `draw` with the Earth as its target: nine planets, of which the
// Earth alone turns.
inline void set_up_earth_ground(kvl_draw_struct& draw) {
    clear_scene_objects();
    clear_all_switches();
    set_mode_if_valid(ZOOM, 0);
    body_rotations.clear();
    append_body_rotation(ROTATION_PLANET, GROUND_EARTH, "EARTH");
    planets.clear();
    for (int i = 0; i < PLANET_COUNT; ++i) {
        const planet_row& row = planet_rows[i];
        planets.emplace_back(row.key, row.radius, row.flattening, "", "");
    }
    planets[GROUND_EARTH].rotation = 0;
    satellites.clear();
    draw.main_mode = MODE_MAIN_PLANETARIUM;
    draw.target_index = register_object(kvl_object(OBJECT_PLANET, GROUND_EARTH, 0, 0), "PLNT_EARTH");
}

inline void tear_down_earth_ground() {
    clear_scene_objects();
    clear_all_switches();
    body_rotations.clear();
    planets.clear();
    satellites.clear();
}

// The eye on the ground at `site` at the instant `t`, the Earth turned to it and the Sun at the
// origin.
inline void stand_on_earth(kvl_draw_struct& draw, const location& site, const utc_instant& t) {
    update_body_rotation(0, t.tt());
    sun_position = {};
    draw.julian_date = t.tt();
    draw.camera.position =
        planet_position(GROUND_EARTH, t.tt()) + geodetic_to_scene(site.longitude, site.latitude, 0) * M_TO_PC;
}
