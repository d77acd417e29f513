/*
 * Draws the Sun on the planetarium sky as SUN_DISC_RINGS flat concentric annuli, at `radius` along
 * its direction. disc_tangent turns the Sun's radius and distance into the tangent of its angular
 * radius t. Annulus k spans k / N to (k + 1) / N of t, and disc_ring_strip builds each one as a
 * triangle strip. The colour is white, or the Sun's light after the Earth's air when the observer
 * is on Earth. In a nearly total eclipse seen from there, additive corona annuli from t to twice t
 * are added, fading outward. Depth testing is off and face culling on for the whole draw.
 */
#include "bodies/sun_planetarium.h"

#include <GL/glew.h>

#include <cmath>

#include "bodies/air_and_eclipses.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_tables.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/srgb_tables.h"
#include "scene/landing_site.h"
#include "scene/planet_lonlat.h"
#include "scene/zoom_magnification.h"
#include "script/switches.h"
#include "solar/body_radii.h"
#include "solar/planetarium_geometry.h"
#include "surface/planet_atmospheres.h"

namespace {

constexpr int EARTH_ATMOSPHERE = 2;
// The covered fraction above which the corona appears. Below it, corona_weight returns 0.
constexpr double CORONA_THRESHOLD = 0.995;

void emit_strip(const std::vector<vector3<double>>& strip) {
    glBegin(GL_TRIANGLE_STRIP);
    for (const vector3<double>& v : strip) glVertex3d(v.x, v.y, v.z);
    glEnd();
}

// The covered fraction of the Sun at the observer's place, 0 when the Moon's shadow misses the Earth.
double eclipse_fraction(const kvl_draw_struct& draw) {
    double a, b, c;
    get_moon_radii_eclipse(a, b, c);
    if (!moon_shadow_on_earth(draw)) return 0;
    const location site = current_location();
    const vector3<double> point = planet_object_position(EARTH_INDEX) +
                                  planet_lonlat_to_direction(EARTH_INDEX, site.longitude, site.latitude) *
                                      (get_planet_radius(draw.main_mode, EARTH_INDEX) * KM_IN_PC_EXACT);
    return sun_covered_fraction(point, get_satellite_position_for_eclipse(0), a * KM_IN_PC_EXACT);
}

void draw_corona(const vector3<double>& u, double t, double radius, double g,
                 const std::array<float, 3>& color) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Ring k spans (1 + 0.1 k) t to (1.1 + 0.1 k) t, so k = 0 starts at the Sun's limb. Blending
    // is additive.
    for (int k = 0; k < SUN_DISC_RINGS; ++k) {
        const std::vector<vector3<double>> strip =
            disc_ring_strip(u, (2 * k + 20) * t / 20, (2 * k + 22) * t / 20, radius);
        glBegin(GL_TRIANGLE_STRIP);
        for (size_t i = 0; i < strip.size(); ++i) {
            // Even strip indices are the outer vertices and get weight k + 1, odd ones the inner
            // with weight k. The weight therefore falls smoothly across each ring and matches at
            // shared edges.
            const float w = float(corona_weight(k + 1 - int(i % 2), g));
            float c[3] = {w * color[0], w * color[1], w * color[2]};
            color_linear_to_srgb(c);
            glColor3fv(c);
            glVertex3d(strip[i].x, strip[i].y, strip[i].z);
        }
        glEnd();
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// Returns tan(asin(r / d)); r / d = 0.6 gives 0.75. The clamp keeps the square root positive when
// the camera is inside the Sun, and a distance of zero or less gives 0.
double disc_tangent(double r, double d) {
    if (!(d > 0)) return 0;
    const double t = std::min(r / d, 0.999999);
    return t / std::sqrt(1 - t * t);
}

double sun_annulus_inner(int k, double t) {
    return k * t / SUN_DISC_RINGS;
}

double sun_annulus_outer(int k, double t) {
    return (k + 1) * t / SUN_DISC_RINGS;
}

// g = 0.9975 gives an intensity of 0.5. It is scaled by (1 - k / N) to the seventh power, so it
// reaches 0 at k = N.
double corona_weight(int k, double g) {
    if (!(g > CORONA_THRESHOLD)) return 0;
    const double intensity = (g - CORONA_THRESHOLD) / (1 - CORONA_THRESHOLD);
    return intensity * std::pow(1 - double(k) / SUN_DISC_RINGS, 7);
}

// p and q span the plane across u. Each step adds the outer point and then the inner point at the
// same angle, giving 2 x SUN_DISC_POINTS strip vertices.
std::vector<vector3<double>> disc_ring_strip(const vector3<double>& u, double r0, double r1, double radius) {
    const vector3<double> p = get_a_normal_unit_vector(u), q = cross(u, p);
    std::vector<vector3<double>> strip;
    strip.reserve(2 * SUN_DISC_POINTS);
    for (int i = 0; i < SUN_DISC_POINTS; ++i) {
        const double a = i * SUN_DISC_STEP;
        strip.push_back(disc_offset_point(u, p, q, r1, a) * radius);
        strip.push_back(disc_offset_point(u, p, q, r0, a) * radius);
    }
    return strip;
}

std::array<float, 3> sun_disc_color(const kvl_draw_struct& draw, const vector3<double>& u, int atmosphere,
                                    float intensity) {
    atmosphere_record air;
    // White unless the observer is on Earth, the atmosphere mode is nonzero and the Earth's
    // atmosphere record is found.
    if (!observer_on_earth(draw) || atmosphere == 0 || !get_body_atmosphere(EARTH_ATMOSPHERE, air))
        return {1, 1, 1};
    const vector3<double> up = draw.camera.position - planet_object_position(EARTH_INDEX);
    const double n = up.norm();
    // The dot product is the sine of the Sun's elevation above the local vertical's horizon. Below
    // -0.05 the Sun is drawn white, unextincted.
    if (n > 0 && dot(up / n, u) < -0.05) return {1, 1, 1};
    return srgb_of_linear_vector(earth_extinction(draw, u, 100, 1.5f * intensity));
}

void draw_sun_planetarium(const kvl_draw_struct& draw, double radius, float intensity) {
    double d = 0;
    const vector3<double> u = sky_direction(draw, sun_position, d);
    // The Sun's radius in km times zoom factor slot 4, converted to pc.
    const double t = disc_tangent(SUN_RADIUS_KM * current_zoom_factor(4) * KM_IN_PC_EXACT, d);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    const std::array<float, 3> color = sun_disc_color(draw, u, get_mode(ATMOSPHERE), intensity);
    glColor3fv(color.data());
    for (int k = 0; k < SUN_DISC_RINGS; ++k)
        emit_strip(disc_ring_strip(u, sun_annulus_inner(k, t), sun_annulus_outer(k, t), radius));
    // The corona needs an observer on Earth and eclipse display on, and appears only above
    // CORONA_THRESHOLD.
    if (observer_on_earth(draw) && is_switch_on(SWITCH_ECLIPSE_DISP)) {
        const double g = eclipse_fraction(draw);
        if (g > CORONA_THRESHOLD) draw_corona(u, t, radius, g, color);
    }
    glDisable(GL_CULL_FACE);
}
