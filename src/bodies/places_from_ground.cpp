/*
 * Draws a body's place names while the body is shown on the sky sphere from the ground. Nothing is
 * drawn when the name switch is off, the view is a 3-D chart or the body has no places. Otherwise
 * the body's frame (moved to `centre`, turned by `world_to_body`, scaled by `radius`) is pushed
 * around the call that draws the names and popped after it.
 */
#include "bodies/places_from_ground.h"

#include <GL/glew.h>

#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/gl_matrices.h"
#include "gfx/kvl_draw_struct.h"
#include "guides/place_drawing.h"
#include "guides/places.h"
#include "script/switches.h"

void draw_places_seen_from_ground(const kvl_draw_struct& draw, int name_switch, const std::string& key,
                                  TopoSphere* topography, const vector3<double>& centre,
                                  const matrix3<double>& world_to_body, double radius) {
    if (!is_switch_on(name_switch) || draw.sub_mode == SUBMODE_3D_CHART) return;
    Places* places = find_places_of_object(key);
    if (!places) return;
    glPushMatrix();
    glTranslated(centre.x, centre.y, centre.z);
    mult_matrix3(world_to_body.m);
    glScaled(radius, radius, radius);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A name on the far side lies on its ground facing away: its back face.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    const auto& c = global_settings.configuration;
    draw_places_on_body(places, topography, draw.render_camera, c.screen_w, c.screen_z, draw.label_size,
                        get_mode(LANDING) == 0);
    // Culling is switched off again, but depth testing stays off and the blend function stays as
    // set here for whatever draws next.
    glDisable(GL_CULL_FACE);
    glPopMatrix();
}
