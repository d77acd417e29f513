/*
 * Looks up uniforms by name and fills the "MVP" uniform from the fixed-function matrices.
 */
#include "surface/shader_uniforms.h"

#include <GL/glew.h>

int uniform_location(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

void set_uniform3(unsigned program, const char* name, const vector3<double>& v) {
    glUniform3f(uniform_location(program, name), float(v.x), float(v.y), float(v.z));
}

void set_uniform3(unsigned program, const char* name, const vector3<float>& v) {
    glUniform3f(uniform_location(program, name), v.x, v.y, v.z);
}

// Column-major product projection × model-view, entry (r, c) summing p[k][r] × mv[c][k]. GL_FALSE
// is right because the result is already column-major, the order glGetFloatv returns.
void set_mvp_uniform(unsigned program) {
    float p[16], mv[16], mvp[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += p[4 * k + r] * mv[4 * c + k];
            mvp[4 * c + r] = s;
        }
    glUniformMatrix4fv(uniform_location(program, "MVP"), 1, GL_FALSE, mvp);
}
