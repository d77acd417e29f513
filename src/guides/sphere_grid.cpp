#include "guides/sphere_grid.h"

#include <GL/glew.h>

#include <array>
#include <cmath>

#include "core/angle_units.h"
#include "gfx/text_draw.h"

namespace {

struct sin_cos {
    float c = 1, s = 0;
};

template <size_t N>
std::array<sin_cos, N> angle_table(double step_deg) {
    std::array<sin_cos, N> t;
    for (size_t i = 0; i < N; ++i)
        t[i] = {float(cos_deg(step_deg * double(i))), float(sin_deg(step_deg * double(i)))};
    return t;
}

void vertex(const matrix3<float>& m, sin_cos longitude, sin_cos polar) {
    const vector3<float> p = m * vector3<float>{longitude.c * polar.s, longitude.s * polar.s, polar.c};
    glVertex3f(p.x, p.y, p.z);
}

}  // namespace

void draw_sphere_grid(const matrix3<float>& m) {
    static const auto meridians = angle_table<12>(30);
    static const auto parallels = angle_table<12>(15);
    static const auto meridian_steps = angle_table<91>(2);
    static const auto circle_steps = angle_table<181>(2);
    glBegin(GL_LINES);
    for (const sin_cos& longitude : meridians)
        for (size_t k = 0; k + 1 < meridian_steps.size(); ++k) {
            vertex(m, longitude, meridian_steps[k]);
            vertex(m, longitude, meridian_steps[k + 1]);
        }
    for (size_t i = 1; i < parallels.size(); ++i)
        for (size_t k = 0; k + 1 < circle_steps.size(); ++k) {
            vertex(m, circle_steps[k], parallels[i]);
            vertex(m, circle_steps[k + 1], parallels[i]);
        }
    glEnd();
}

void place_grid_label(float alpha, float tau, float r, float s, std::string_view text) {
    glPushMatrix();
    glRotatef(alpha, 0, 0, 1);
    glRotatef(tau, 1, 0, 0);
    glTranslatef(0, r, 0);
    glRotatef(90, 1, 0, 0);
    glScalef(s, s, s);
    draw_text_utf8_locked(text, false);
    glPopMatrix();
}
