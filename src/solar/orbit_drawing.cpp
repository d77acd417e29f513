#include "solar/orbit_drawing.h"

#include <GL/glew.h>

#include <mutex>

#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "solar/orbit_curves.h"
#include "solar/orbit_display.h"

namespace {

constexpr float MIN_FADE = 0.05f;
// The pixel size at which a curve's stored width holds.
constexpr float REFERENCE_PIXEL_SIZE = 0.0015f;

void vertex(const vector3<double>& p) {
    glVertex3d(p.x, p.y, p.z);
}

}  // namespace

void draw_orbits(const kvl_draw_struct& view) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Smoothed lines write depth at their faint edges too, which would hide the next segment of a
    // curve leaving the eye: curves are tested against depth but do not write it.
    glDepthMask(GL_FALSE);
    {
        const std::lock_guard lock(space_curve_lock);
        for (const space_curve& curve : space_curves)
            if (is_orbit_visible(curve)) draw_space_curve(view, curve, !is_open_orbit(curve));
    }
    glDepthMask(GL_TRUE);
}

void draw_space_curve(const kvl_draw_struct& view, const space_curve& curve, bool closed) {
    const float fade = calc_orbit_fade(view, curve);
    if (fade < MIN_FADE) return;
    const RGBAf c = label_color_of_key(curve.color_key);
    const float alpha = c.a * fade;
    glColor4f(c.r, c.g, c.b, alpha);
    if (view.pixel_size > 0)
        glLineWidth(curve.line_width * view.size_factors[1] * REFERENCE_PIXEL_SIZE / view.pixel_size);
    const size_t n = curve.points.size();
    if (n == 0) return;
    const vector3<double> shift = space_curve_offset(curve) - view.eye_position;
    glBegin(GL_LINE_STRIP);
    for (size_t i = 0; i < n; ++i) {
        if (!closed) glColor4f(c.r, c.g, c.b, i == 0 || i == n - 1 ? 0.0f : alpha);
        vertex(curve.points[i] + shift);
    }
    if (closed) vertex(curve.points[0] + shift);
    glEnd();
}
