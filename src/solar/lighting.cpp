/*
 * Sets OpenGL light 0 as a directional light, aimed either from the scene origin toward a body or
 * from behind and right of the scene camera, through the shared helper set_light0. toward_eye_pos2
 * reads the current model-view matrix, swaps in a frame that faces the eye and reapplies the
 * original scale.
 */
#include "solar/lighting.h"

#include <GL/glew.h>

#include <cmath>

#include "gfx/kvl_draw_struct.h"

namespace {

void set_light0(const vector3<double>& d) {
    // w = 0 makes light 0 directional: xyz is the direction toward the light, transformed by the
    // model-view matrix current at this call.
    const GLfloat position[4] = {GLfloat(d.x), GLfloat(d.y), GLfloat(d.z), 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}

}  // namespace

void set_light_direction(const vector3<double>& position) {
    const double n = position.norm();
    // A body at the origin has no direction from it: the light keeps its last one.
    if (!(n > 0)) return;
    // Negated because the light sits at the origin: the direction toward it points from the body
    // back to the origin.
    set_light0(-position / n);
}

vector3<double> head_light_direction(const kvl_draw_struct& context) {
    const camera_state& c = context.scene_camera;
    const vector3<double> d = c.right * 0.6 - c.view_dir;
    const double n = d.norm();
    // A view_dir equal to 0.6 times right leaves a zero vector; +z is used then.
    return n > 0 ? d / n : vector3<double>{0, 0, 1};
}

void set_light_from_camera(const kvl_draw_struct& context) {
    set_light0(head_light_direction(context));
}

void toward_eye_pos2(const camera_pose& camera) {
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // The length of the first column of the column-major matrix is taken as its uniform scale.
    const float s = float(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]));
    facing_frame frame = facing_eye_frame(m, camera);
    // The first three columns are multiplied by s, restoring the scale a pure facing rotation
    // would drop; entries 12 to 15 are not scaled.
    for (int k = 0; k < 12; ++k) frame.matrix[k] *= s;
    // The homogeneous w of the original matrix is kept.
    frame.matrix[15] = m[15];
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(frame.matrix);
}
