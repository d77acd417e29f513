#pragma once
// The distant galaxies and quasars in the space view: one batch of GL points per colour class over
// the blocks the view volume keeps, brightening in with the view scale on a logarithmic ramp,
// fading at the largest scales, and thinned to every 2^k-th point when the points would be too faint.
// Main thread, context current, under the scene lock.
#include <cstdint>

struct kvl_draw_struct;

// The brightness ramp of one catalogue by view scale s (parsecs).
struct cloud_ramp {
    double start = 0;    // nothing is drawn below it
    double full = 0;     // the logarithmic ramp is complete here
    double falloff = 0;  // beyond it the alpha falls as the inverse square of the scale
};
inline constexpr cloud_ramp galaxy_cloud_ramp{5e7, 5e8, 3e9};
inline constexpr cloud_ramp qso_cloud_ramp{3e8, 1.9e10, 1.9e10};
// The view scales from which each catalogue's points are drawn at all.
inline constexpr double GALAXY_CLOUD_MIN_SCALE = 1000;

// What one frame draws: the alpha (capped at 1) and every stride-th point; nothing when !draw.
struct cloud_brightness {
    bool draw = false;
    float alpha = 0;
    int stride = 1;
};
// q = base size / (pixel size / 0.001); thinning the "DistantGalaxyThinning" setting (0..10).
cloud_brightness point_cloud_brightness(const cloud_ramp& ramp, double s, double q, int thinning);

// The points the last call of either drawer submitted.
extern int64_t point_cloud_points_submitted;

// The space-view passes call each with base size 1.7.
void draw_galaxy_point_cloud(const kvl_draw_struct& context, float base_size);
void draw_qso_point_cloud(const kvl_draw_struct& context, float base_size);
