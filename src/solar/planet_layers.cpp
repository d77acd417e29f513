/*
 * Pure helpers of the planet drawer: each gets one number or string from its arguments alone,
 * sharing only the constant tan^2 of 20 degrees.
 */
#include "solar/planet_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "gfx/sphere_drawing.h"
#include "gfx/srgb_tables.h"

namespace {

// tan 20 degrees is about 0.364, so this is about 0.1325.
const double TAN2_20 = std::pow(std::tan(20 * std::numbers::pi / 180), 2);

}  // namespace

float city_lights_level(double camera_distance, double radius) {
    if (!(radius > 0)) return 0;
    // At the surface (u = D) the level is 0.3, and it falls to 0 at u = 2.7 D.
    const double v = 0.3 * (1 - (camera_distance - radius) / (1.7 * radius));
    return float(std::clamp(v, 0.0, 1.0));
}

float pointer_fade(double r2, double d2) {
    // The negated test also returns 0 for NaN; at r2 / d2 = 0.265, twice the threshold, the fade
    // reaches 1.
    if (!(d2 > r2) || r2 / d2 < TAN2_20) return 0;
    return float(std::min(1.0, (r2 / d2) / TAN2_20 - 1));
}

std::string pointer_text(double longitude, double latitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.1f%c, %3.1f%c", std::abs(longitude), longitude >= 0 ? 'E' : 'W',
                  std::abs(latitude), latitude >= 0 ? 'N' : 'S');
    return text;
}

vector3<float> encode_glint(vector3<float> c) {
    const float m = std::max({c.x, c.y, c.z});
    // Only a channel above 1 scales: (2, 1, 0.5) is encoded as (1, 0.5, 0.25) and multiplied by 2
    // after.
    const float scale = m > 1 ? m : 1;
    float rgb[3] = {c.x / scale, c.y / scale, c.z / scale};
    color_linear_to_srgb(rgb);
    return {rgb[0] * scale, rgb[1] * scale, rgb[2] * scale};
}

int lit_sphere_step(double angular_radius) {
    // The negated test sends NaN to 3 as well.
    if (!(angular_radius < std::numbers::pi / 4)) return 3;
    return sphere_step_for_apparent_radius(float(angular_radius));
}
