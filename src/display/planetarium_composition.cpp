#include "display/planetarium_composition.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bodies/air_and_eclipses.h"
#include "bodies/planetarium_objects.h"
#include "core/body_positions.h"
#include "core/satellite_records.h"
#include "deepsky/milkyway_sky.h"
#include "deepsky/star_drawing.h"
#include "deepsky/star_names.h"
#include "deepsky/star_sprites.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/gl_matrices.h"
#include "guides/constellation_illustrations.h"
#include "guides/coordinate_grids.h"
#include "guides/horizon.h"
#include "guides/sky_figures.h"
#include "guides/subtitle_drawing.h"
#include "scene/landing_site.h"
#include "scene/surface_frames.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "surface/sky_from_ground.h"

namespace {

constexpr int EARTH = 2;
constexpr double SOLAR_SYSTEM_LIMIT_PC = 0.1;

bool on(int id) {
    return is_switch_on(id);
}

bool target_is_earth(const kvl_draw_struct& draw) {
    const kvl_object t = scene_object(draw.target_index);
    return t.kind == OBJECT_PLANET && t.index == EARTH;
}

// The ground and its footprint are drawn in the observer's frame, scaled to the drawing radius; the
// caller pops the matrix.
void push_ground_frame() {
    glPushMatrix();
    apply_observer_frame();
    glScaled(PLANETARIUM_DRAWING_RADIUS, PLANETARIUM_DRAWING_RADIUS, PLANETARIUM_DRAWING_RADIUS);
}

bool lay_ground_footprint(const kvl_draw_struct& draw, float depth) {
    push_ground_frame();
    const bool drawn = draw_ground_footprint(draw.observer_camera, depth);
    glPopMatrix();
    return drawn;
}

// The Milky Way is the view's first layer, on a depth buffer cleared to 1: none of it is shaded
// where the opaque ground will cover it, and the ground's footprint is cleared again after it.
void draw_milky_way(const kvl_draw_struct& draw, bool ground) {
    if (!ground || !lay_ground_footprint(draw, 0)) return draw_milkyway_layer(draw);
    draw_milkyway_layer_masked(draw);
    lay_ground_footprint(draw, 1);
}

void draw_night_sky(const kvl_draw_struct& draw, bool ground) {
    if (get_mode(MILKYWAY) != 0) draw_milky_way(draw, ground);
    draw_constellation_boundaries(draw);
    draw_constellation_illustrations(draw);
    draw_constellation_lines(draw);
    draw_asterisms(draw);
    if (on(SWITCH_GRID_CELESTIAL_DISP)) draw_celestial_grid(draw);
    if (on(SWITCH_GRID_ECLIPTIC_DISP)) draw_ecliptic_grid(draw);
    if (on(SWITCH_GRID_GALACTIC_DISP)) draw_galactic_grid(draw);
    if (on(SWITCH_GRID_HORIZONTAL_DISP)) draw_horizon_grid(draw);
}

void draw_star_sprites(const kvl_draw_struct& draw) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, color_sprite_texture);
    draw_stars_planetarium(draw);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
}

void draw_names_and_stars(const kvl_draw_struct& draw) {
    glEnable(GL_DEPTH_TEST);
    if (draw.target_position.norm() < SOLAR_SYSTEM_LIMIT_PC) {
        draw_constellation_names(draw);
        draw_asterism_names(draw);
    }
    if (!on(SWITCH_STAR_DISP)) return;
    draw_star_names_planetarium(draw);
    if (draw.main_mode == MODE_MAIN_PLANETARIUM) draw_star_sprites(draw);
}

// The Sun, the planets and the satellites, farthest first, each with its name. They lie in front of
// the sky's colour, each dimmed by the sky it is seen on (the planets by their point's brightness
// and their names' fade): the dome drawn over them would hide a bright planet in a sky that is drawn
// dim.
void draw_bodies(const kvl_draw_struct& draw) {
    std::vector<plnt_obj_z>& list = planetarium_object_list;
    list.clear();
    add_sun_to_planetarium_list(list, draw);
    collect_planetarium_objects(list, draw, 0, PLANETARIUM_PLANETS - 1);
    const int satellite_count = int(satellites.size());
    for (int k = 0; k < satellite_count; ++k) add_satellite_to_planetarium_list(k, list, draw);
    draw_obj_list_planetarium(draw, list, PLANETARIUM_DRAWING_RADIUS, true);
}

void draw_ground(const kvl_draw_struct& draw) {
    push_ground_frame();
    draw_compass(draw.observer_camera);
    glPopMatrix();
}

}  // namespace

double altitude_above_horizon(const kvl_draw_struct& draw, const vector3<double>& position) {
    const location site = current_location();
    const matrix3<double> local =
        local_horizontal_frame(scene_object(draw.target_index), site.longitude, site.latitude);
    const vector3<double> d = local.transposed() * (position - draw.camera.position);
    const double n = d.norm();
    return n > 0 ? std::asin(std::clamp(d.z / n, -1.0, 1.0)) : 0;
}

bool planetarium_daylight(const kvl_draw_struct& draw) {
    if (get_mode(ATMOSPHERE) == 0 || !target_is_earth(draw)) return false;
    if (!(altitude_above_horizon(draw, sun_position) > 0)) return false;
    return !on(SWITCH_ECLIPSE_DISP) || !moon_shadow_on_earth(draw);
}

void draw_planetarium_view(const kvl_draw_struct& view) {
    kvl_draw_struct draw = view;
    draw.use_near_planes = false;
    const frustum& f = draw.render_camera.far_frustum;
    set_frustum({f.left, f.bottom, f.right, f.top, f.near, f.far});
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int display = get_mode(MODE_DISPMODE);
    if (display != MODE_DISPLAY_DOME_MASTER && display != MODE_DISPLAY_EQUIRECTANGULAR) {
        const vector3<double> t = draw.observer_camera.view_dir * -double(draw.sky_eye_offset);
        glTranslated(t.x, t.y, t.z);
    }
    glScaled(draw.sky_radius, draw.sky_radius, draw.sky_radius);
    // Read once: the Milky Way leaves out what this ground covers.
    const bool ground = on(SWITCH_GROUND_DISP);
    if (!planetarium_daylight(draw)) {
        draw_night_sky(draw, ground);
        draw_names_and_stars(draw);
    }
    glDisable(GL_DEPTH_TEST);
    draw_sky_from_ground(draw, PLANETARIUM_DRAWING_RADIUS);
    glDisable(GL_DEPTH_TEST);
    draw_bodies(draw);
    if (on(SWITCH_SUBTITLES_DISP)) draw_object_subtitle_planetarium(draw);
    if (ground) draw_ground(draw);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
