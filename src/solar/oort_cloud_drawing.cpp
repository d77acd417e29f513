/*
 * Draws the Oort cloud as faint additive billboard quads around the Sun's camera-relative
 * position. oort_cloud_fade turns the cloud's apparent size and the observer's distance from the
 * origin into an alpha and a stride, and draw_oort_cloud walks the particle list with that stride
 * in one GL_QUADS batch, then re-enables depth testing and restores the usual alpha blend.
 */
#include "solar/oort_cloud_drawing.h"

#include <GL/glew.h>

#include "core/constants.h"
#include "formats/color_table.h"
#include "gfx/billboards.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "solar/oort_cloud.h"

namespace {

constexpr double FULL_ANGLE = 0.6981317;               // 40 degrees
constexpr double NEAR_START = 0.005, NEAR_END = 0.03;  // parsecs from the origin
constexpr float PARTICLE_SIZE = 0.002f;

vector3<float> normalised(const vector3<float>& v) {
    const float n = v.norm();
    return n > 0 ? v / n : v;
}

}  // namespace

oort_fade oort_cloud_fade(double sun_distance, double origin_distance, int particle_count) {
    if (!(sun_distance > 0)) return {};
    // g compares the cloud's angular size, about OORT_RADIUS_OUTER over the distance, with 40
    // degrees; at or above one it is 1, below it falls as its square.
    double g = double(OORT_RADIUS_OUTER) / sun_distance / FULL_ANGLE;
    g = g > 1 ? 1 : g * g;
    const double h = origin_distance;
    // Inside 0.03 pc, m ramps from 0 at 0.005 to g at 0.03; closer than 0.005 it turns negative
    // and nothing is drawn.
    double m = h < NEAR_END ? g * (h - NEAR_START) / (NEAR_END - NEAR_START) : g;
    m *= 0.3;
    if (!(m > 0)) return {};
    int stride = 1;
    // Worked: m = 0.012 goes to stride 2 with m 0.024, stride 4 with m 0.048, stride 8 with m
    // 0.096, each halving of the particles doubling the alpha.
    while (m < 0.05 && stride <= particle_count) {
        stride *= 2;
        m *= 2;
    }
    // Returned as stride 0, which the drawer skips.
    if (stride > particle_count / 8) return {};
    return {float(m), stride};
}

void draw_oort_cloud(const kvl_draw_struct& context, int, const kvl_object& entry, bool) {
    const int n = int(oort_particles.size());
    const oort_fade fade = oort_cloud_fade(entry.offset.norm(), context.origin_distance, n);
    if (fade.stride == 0) return;
    const RGBAf c = label_color_of_key("Oort");
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(c.r, c.g, c.b, fade.alpha * c.a);
    const vector3<float> sun{float(entry.offset.x), float(entry.offset.y), float(entry.offset.z)};
    glBegin(GL_QUADS);
    for (int i = 0; i < n; i += fade.stride) {
        const vector3<float> s = sun + oort_particles[size_t(i)];
        const float d2 = dot(s, s);
        // A particle at the camera has no direction from it and is skipped.
        if (d2 < 1e-38f) continue;
        vector3<float> right = context.camera_right, up = context.camera_up;
        const float d = std::sqrt(d2);
        // With per-object axes each quad is turned to face the camera along its own line of sight,
        // right taken from camera_up crossed with that line.
        if (context.per_object_axes) {
            const vector3<float> normal = s / d;
            right = normalised(cross(context.camera_up, normal));
            up = cross(right, normal);
        }
        draw_point_in_batch(PARTICLE_SIZE, d, {s.x, s.y, s.z}, right, up);
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
    // Depth test is re-enabled whatever its earlier state, and the blend goes back to ordinary
    // alpha blending.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
