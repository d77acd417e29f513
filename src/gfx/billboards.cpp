/*
 * Draws billboard quads and builds model-view matrices that turn later drawing toward the eye or a
 * target. The public facing functions read the model-view matrix from GL. camera_view_of finds
 * where its origin lies relative to the camera and recovers the camera's axes, make_facing_frame
 * builds an orthonormal basis from these, and load_facing_frame puts the result in place of the
 * model-view matrix.
 */
#include "gfx/billboards.h"

#include <GL/glew.h>

namespace {

struct camera_view {
    vector3<double> origin;   // P
    vector3<double> axes[3];  // the camera's x, up and z axes: the columns of R
};

// Negating the vector part conjugates the orientation, which for a unit quaternion is its inverse.
// The rotation is then computed in float precision.
camera_view camera_view_of(const double modelview[16], const camera_pose& camera) {
    const quaternion<double>& q = camera.orientation;
    const matrix3<float> r =
        quaternion_to_matrix3(quaternion<float>{float(q.w), float(-q.x), float(-q.y), float(-q.z)});
    const vector3<float> e{float(-camera.position.x), float(-camera.position.y), float(-camera.position.z)};
    const vector3<float> re = r * e;
    camera_view view;
    view.origin = {modelview[12] - re.x, modelview[13] - re.y, modelview[14] - re.z};
    for (int c = 0; c < 3; ++c) view.axes[c] = {r(0, c), r(1, c), r(2, c)};
    return view;
}

facing_frame make_facing_frame(const double modelview[16], const camera_view& view, vector3<double> f) {
    const double f_length = f.norm();
    f = f_length > 0 ? f / f_length : view.axes[2];
    vector3<double> s = cross(view.axes[1], f);
    // When f is parallel to up the cross product vanishes, and the camera's x axis with its f
    // component removed takes its place. The negated test also catches a NaN norm.
    if (!(s.norm() > 0)) s = view.axes[0] - f * dot(view.axes[0], f);
    s = s.normalized();
    const vector3<double> u = cross(f, s);
    // The matrix is column-major: its columns are s, u, f and the original translation, so only
    // the rotation changes.
    return {{s.x, s.y, s.z, 0, u.x, u.y, u.z, 0, f.x, f.y, f.z, 0, modelview[12], modelview[13],
             modelview[14], 1},
            float(view.origin.norm())};
}

float load_facing_frame(const facing_frame& frame) {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(frame.matrix);
    return frame.distance;
}

}  // namespace

void draw_point_in_batch(float size, float scale, const vector3<double>& p, const vector3<float>& a,
                         const vector3<float>& b) {
    const double s = double(size * scale);
    const vector3<double> ad{a.x, a.y, a.z}, bd{b.x, b.y, b.z};
    // The corners go around the quad in order, so GL_QUADS gets a convex outline.
    for (const vector3<double>& corner : {p + ad * s, p + bd * s, p - ad * s, p - bd * s})
        glVertex3f(float(corner.x), float(corner.y), float(corner.z));
}

void draw_point(const kvl_draw_struct&, float size, float scale, const vector3<double>& position,
                const vector3<float>& a, const vector3<float>& b) {
    glBegin(GL_QUADS);
    draw_point_in_batch(size, scale, position, a, b);
    glEnd();
}

facing_frame facing_eye_frame(const double modelview[16], const camera_pose& camera) {
    const camera_view view = camera_view_of(modelview, camera);
    return make_facing_frame(modelview, view, -view.origin);
}

facing_frame facing_target_frame(const double modelview[16], const camera_pose& camera,
                                 const vector3<double>& target) {
    const camera_view view = camera_view_of(modelview, camera);
    return make_facing_frame(modelview, view, target - view.origin);
}

float toward_eye_pos(const camera_pose& camera) {
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    // This leaves the matrix mode set to GL_MODELVIEW.
    return load_facing_frame(facing_eye_frame(modelview, camera));
}

float toward_pos(const camera_pose& camera, const vector3<double>& target) {
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    return load_facing_frame(facing_target_frame(modelview, camera, target));
}
