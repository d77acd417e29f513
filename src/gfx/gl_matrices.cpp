#include "gfx/gl_matrices.h"

#include <GL/glew.h>

#include "core/body_rotation_table.h"

void set_frustum(const frustum_record& f) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(f.left, f.right, f.bottom, f.top, f.near_clip, f.far_clip);
}

void matrix3_to_gl(const double m[9], float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = 0;
    out[15] = 1;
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
