/*
 * Draws the 3-D space view in two passes. The far pass uses the far frustum; the depth buffer is
 * then cleared, and the near pass uses the near frustum. Each pass runs on its own copy of the
 * drawing context, so the flags a pass sets never reach the caller. Both passes share the
 * model-view set up here: the eye light and the world_to_gl scale.
 */
#include "display/space_view.h"

#include <GL/glew.h>

#include "deepsky/milky_way_inside.h"
#include "deepsky/milkyway_sky.h"
#include "deepsky/point_cloud_drawing.h"
#include "display/draw_sorted_list.h"
#include "display/scale_square.h"
#include "display/space_backgrounds.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/gl_matrices.h"
#include "guides/constellation_illustrations.h"
#include "guides/coordinate_grids.h"
#include "guides/sky_figures.h"
#include "script/switches.h"
#include "solar/orbit_drawing.h"
#include "solar/spacecraft_drawing.h"

namespace {

void load_projection(const frustum& f) {
    set_frustum({f.left, f.bottom, f.right, f.top, f.near, f.far});
    glMatrixMode(GL_MODELVIEW);
}

// The point size both point clouds start from.
constexpr float CLOUD_BASE_SIZE = 1.7f;

// The two CMB halves enclose the quasar and galaxy point clouds.
void draw_deep_sky_clouds(const kvl_draw_struct& draw) {
    const bool cmb = is_switch_on(SWITCH_CMB_DISP);
    if (is_switch_on(SWITCH_QSO_DISP)) draw_qso_point_cloud(draw, CLOUD_BASE_SIZE);
    if (cmb) draw_cmb_half(draw, true);
    if (is_switch_on(SWITCH_DISTANT_GALAXY_DISP)) draw_galaxy_point_cloud(draw, CLOUD_BASE_SIZE);
    if (cmb) draw_cmb_half(draw, false);
}

void draw_trajectories(const kvl_draw_struct& draw) {
    if (is_switch_on(SWITCH_SPACECRAFT_DISP) && is_switch_on(SWITCH_SPACECRAFT_TRAJECTORY))
        draw_spacecraft_trajectories(draw);
}

// The orbits need untextured, unlit, blended, depth-tested drawing after the textured layers.
void plain_line_state() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace

void clear_depth_buffer() {
    // A clear leaves the buffer as it was while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void draw_space_view(const kvl_draw_struct& draw) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat at_eye[4] = {0, 0, 0, 1};
    // With w = 1, this puts the light at the eye, since the eye is at the model-view origin.
    glLightfv(GL_LIGHT0, GL_POSITION, at_eye);
    // This scale undoes the 1/world_to_gl in view_modelview's rotation.
    glScaled(draw.world_to_gl, draw.world_to_gl, draw.world_to_gl);
    kvl_draw_struct far = draw;
    draw_space_view_far(far);
    // Without this clear, far-pass depths would hide near-pass objects.
    clear_depth_buffer();
    kvl_draw_struct near = draw;
    draw_space_view_near(near);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void draw_space_view_far(kvl_draw_struct& draw) {
    draw.use_near_planes = false;
    load_projection(draw.render_camera.far_frustum);
    // Cleared before the milky way layer is drawn.
    clear_milky_way_drawn_flag();
    if (get_mode(MILKYWAY) != 0) draw_milkyway_layer(draw);
    if (is_switch_on(SWITCH_GALACTIC_CENTER_BG_DISP)) draw_galactic_center_background(draw);
    if (is_switch_on(SWITCH_GRID_CELESTIAL_DISP)) draw_celestial_grid(draw);
    if (is_switch_on(SWITCH_GRID_GALACTIC_DISP)) draw_galactic_grid(draw);
    draw_constellation_lines(draw);
    draw_constellation_boundaries(draw);
    draw_constellation_illustrations(draw);
    draw_constellation_names(draw);
    draw_asterisms(draw);
    draw_asterism_names(draw);
    draw_trajectories(draw);
    draw_deep_sky_clouds(draw);
    plain_line_state();
    draw_orbits(draw);
    draw_sorted_list(draw, false);
}

void draw_space_view_near(kvl_draw_struct& draw) {
    // The deep-sky clouds, constellation lines, asterisms, trajectories and orbits are drawn again
    // in the near pass, this time with near planes.
    draw.use_near_planes = true;
    load_projection(draw.render_camera.near_frustum);
    draw_deep_sky_clouds(draw);
    draw_constellation_lines(draw);
    draw_asterisms(draw);
    draw_asterism_names(draw);
    draw_trajectories(draw);
    draw_sorted_list(draw, true);
    plain_line_state();
    draw_orbits(draw);
    if (is_switch_on(SWITCH_GRID_ECLIPTIC_DISP)) draw_ecliptic_grid(draw);
    // Scale squares are drawn only in the near pass.
    if (is_switch_on(SWITCH_SCALE_SQUARE_DISP)) draw_scale_square(draw);
}
