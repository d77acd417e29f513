#include "guides/sphere_grid.h"

#include <GL/glew.h>

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/angle_units.h"
#include "gfx/label.h"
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

vector3<float> grid_point(const matrix3<float>& m, sin_cos longitude, sin_cos polar) {
    // The polar angle is measured from +z: polar 0 is the pole on z and 90 the equator, before m
    // turns the point into the drawn frame.
    return m * vector3<float>{longitude.c * polar.s, longitude.s * polar.s, polar.c};
}

void add_segment(const kvl_draw_struct& context, const vector3<float>& a, const vector3<float>& b,
                 std::vector<vector3<float>>& out) {
    if (hidden_inside_sphere(context, {a.x, a.y, a.z}) && hidden_inside_sphere(context, {b.x, b.y, b.z}))
        return;
    out.push_back(a);
    out.push_back(b);
}

}  // namespace

void sphere_grid_segments(const kvl_draw_struct& context, const matrix3<float>& m,
                          std::vector<vector3<float>>& out) {
    static const auto meridians = angle_table<12>(30);
    static const auto parallels = angle_table<12>(15);
    static const auto meridian_steps = angle_table<91>(2);
    // Built on the first call: meridians at 0 to 330 degrees, polar angles 0 to 165, and 2-degree
    // steps whose 91 entries run from pole to pole and whose 181 entries close the full circle
    // back on 0.
    static const auto circle_steps = angle_table<181>(2);
    for (const sin_cos& longitude : meridians)
        for (size_t k = 0; k + 1 < meridian_steps.size(); ++k)
            add_segment(context, grid_point(m, longitude, meridian_steps[k]),
                        grid_point(m, longitude, meridian_steps[k + 1]), out);
    // Starting at 1 leaves out polar angle 0, the pole itself, so 11 parallels remain.
    for (size_t i = 1; i < parallels.size(); ++i)
        for (size_t k = 0; k + 1 < circle_steps.size(); ++k)
            add_segment(context, grid_point(m, circle_steps[k], parallels[i]),
                        grid_point(m, circle_steps[k + 1], parallels[i]), out);
}

void draw_sphere_grid(const kvl_draw_struct& context, const matrix3<float>& m) {
    std::vector<vector3<float>> segments;
    sphere_grid_segments(context, m, segments);
    glBegin(GL_LINES);
    for (const vector3<float>& v : segments) glVertex3f(v.x, v.y, v.z);
    glEnd();
}

// Builds the coordinate grid as line segments from precomputed sine and cosine tables, leaves out
// each segment whose two ends are both hidden inside the planetarium ground sphere, and draws the
// rest as GL_LINES. It also places text: print_text formats printf-style and draws through
// draw_text_utf8_locked, and place_grid_label sets up the turned, moved and scaled frame for one
// label around that call.
void print_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? size_t(n) : 0, '\0');
    // The copy is measured first because a va_list cannot be reused once vsnprintf has read it;
    // the extra byte lets vsnprintf put its closing null in the string's own terminator.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    draw_text_utf8_locked(text, false);
}

void place_grid_label(float alpha, float tau, float r, float s, std::string_view text) {
    glPushMatrix();
    glRotatef(alpha, 0, 0, 1);
    glRotatef(tau, 1, 0, 0);
    glTranslatef(0, r, 0);
    glRotatef(90, 1, 0, 0);
    glScalef(s, s, s);
    // The precision bound is needed because a string_view need not end in a null.
    print_text("%.*s", int(text.size()), text.data());
    glPopMatrix();
}

void place_grid_number(float alpha, float tau, float r, float s, int number, const char* suffix) {
    const std::string text = std::to_string(number) + suffix;
    place_grid_label(alpha, tau, r, s, text);
}
