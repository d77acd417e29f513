#pragma once
// The glow of the one galaxy drawn from a model rather than a picture: a spherical density profile
// integrated along lines of sight onto a 151 x 41 grid seen from the eye, drawn additively as a fan
// and strips. Main thread, GL context current, the model-view translated to the galaxy.
#include "core/vector.h"

struct kvl_draw_struct;

inline constexpr double GLOW_MODEL_RADIUS = 102000;  // parsecs
inline constexpr int GLOW_ROWS = 151, GLOW_COLUMNS = 41;

// Brightness of the profile summed over 40 samples from `start` along the unit `direction` over
// `length` (all in model radii), at most 100; 0 for a segment of no length.
float glow_brightness(const vector3<double>& start, const vector3<double>& direction, double length);
// The brightness of grid point (theta, phi) seen from the camera on the axis at `eye` model radii
// from the centre: the chord behind it when the camera is well outside, else the sight line from
// the camera to the point.
float glow_grid_brightness(double eye, double theta, double phi);
// The largest theta of the grid for a camera at `eye` model radii.
double glow_theta_max(double eye);
// The row and column steps of a glow that spans `ratio` of its distance.
void glow_steps(double ratio, int& row_step, int& column_step);

void draw_galaxy_model(const kvl_draw_struct& context, const vector3<double>& offset);
