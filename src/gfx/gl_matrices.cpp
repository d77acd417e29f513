/*
 * Sets the projection from a frustum record, multiplies the current GL matrix by 3 x 3 rotations
 * widened to 4 x 4, and culls spheres against the four side planes of a view. Orientations
 * multiply whichever matrix is selected, and after set_frustum that is the projection.
 * sphere_outside_view reads the live GL matrices and hands them to sphere_outside_frustum, which
 * works on plain arrays.
 */
#include "gfx/gl_matrices.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "core/body_rotation_table.h"

void set_frustum(const frustum_record& f) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(f.left, f.right, f.bottom, f.top, f.near_clip, f.far_clip);
}

void matrix3_to_gl(const double m[9], float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = 0;
    out[15] = 1;
    // k / 3 picks the column and k % 3 the row in GL's column-major layout: m[3] lands at out[4]
    // (row 0, column 1).
    for (int k = 0; k < 9; ++k) out[4 * (k / 3) + k % 3] = float(m[k]);
}

void mult_matrix3(const double m[9]) {
    float gl_matrix[16];
    matrix3_to_gl(m, gl_matrix);
    glMultMatrixf(gl_matrix);
}

void apply_object_orientation(int index) {
    if (index < 0) return;
    mult_matrix3(get_rotation_matrix(index, true).m);
}

bool sphere_outside_frustum(const double modelview[16], const double projection[16],
                            const vector3<double>& centre, double radius, double widen) {
    const double* m = modelview;
    // The centre in eye coordinates: the column-major model-view times (x, y, z, 1), with the
    // translation in m[12..14].
    const double eye[3] = {m[0] * centre.x + m[4] * centre.y + m[8] * centre.z + m[12],
                           m[1] * centre.x + m[5] * centre.y + m[9] * centre.z + m[13],
                           m[2] * centre.x + m[6] * centre.y + m[10] * centre.z + m[14]};
    double scale = 0;
    // The longest basis column, so uneven scaling never shrinks the sphere: columns of length 2, 1
    // and 1 turn a radius of 3 into 6.
    for (int c = 0; c < 3; ++c) scale = std::max(scale, std::hypot(m[4 * c], m[4 * c + 1], m[4 * c + 2]));
    const double r = radius * scale;
    // Clip-space x and y against widen times w: the side planes are the fourth row times widen plus or
    // minus the first two.
    for (int axis = 0; axis < 2; ++axis)
        for (const double sign : {1.0, -1.0}) {
            double plane[4];
            for (int k = 0; k < 4; ++k)
                plane[k] = widen * projection[4 * k + 3] + sign * projection[4 * k + axis];
            const double length = std::hypot(plane[0], plane[1], plane[2]);
            const double distance = plane[0] * eye[0] + plane[1] * eye[1] + plane[2] * eye[2] + plane[3];
            // The sphere is out only when its centre lies more than r beyond the plane; a plane of
            // zero length is skipped.
            if (length > 0 && distance / length < -r) return true;
        }
    return false;
}

bool sphere_outside_view(const vector3<double>& centre, double radius) {
    double modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    return sphere_outside_frustum(modelview, projection, centre, radius);
}
