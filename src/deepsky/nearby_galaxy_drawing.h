#pragma once
// Nearby galaxies in the space view (draw-list entries of kind 13): an atlas picture facing the eye
// and sized by the galaxy's radius, the computed glow for the galaxy that has one, or a small
// diamond when the scene model shows the galaxy as a point. Main thread, context current, under the
// scene lock.
#include "core/vector.h"

struct kvl_draw_struct;
struct kvl_object;

// The fade by the camera's distance c from the scene origin: 1e9 / c beyond 1e9 pc, ramping in from
// 10000 to 30000 pc, 1 between.
double galaxy_distance_fade(double c);
// Beyond half the far limit f the fade falls linearly to 0 at f, replacing the distance fade.
double galaxy_far_fade(double fade, double u, double f);
// The far limit of the pictures: a quarter of FarZ at the current scale, in parsecs.
double galaxy_far_limit(double scale);
// The picture's apparent size on the screen; a galaxy whose centre is at the eye counts as large.
double galaxy_apparent_size(double radius, double view_scale, double eye_distance);
inline constexpr double GALAXY_MIN_APPARENT_SIZE = 0.5;

void draw_galaxy_image(const kvl_draw_struct& context, int object, const kvl_object& entry, bool reset);
void draw_galaxy_point(const kvl_draw_struct& context, int object, const kvl_object& entry, bool reset);
