/*
 * Clamped opacity ramps between 0 and 1, each depending only on its argument.
 */
#include "scene/draw_fades.h"

#include "formats/settings.h"

// Linear from 0 at t = 1 to 1 at t = 5, so t = 3 gives 0.5.
float fade_in(double t) {
    if (t < 1) return 0;
    if (t > 5) return 1;
    return float(1 - (5 - t) * 0.25);
}

float fade_out(double c) {
    if (c > 1) return 0;
    if (c < 0.2) return 1;
    return float(1 - (c - 0.2) / 0.8);
}

float angle_fade(double x) {
    const double g = global_settings.configuration.fade_angle_factor * 0.12217304763960307;
    if (!(x < g)) return 1;
    const double q = x / g;
    return float(q * q * q * q);
}
