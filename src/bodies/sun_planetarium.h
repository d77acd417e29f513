#pragma once
// The Sun seen from the ground: a flat disc of its true angular size on the sky sphere, reddened by
// the Earth's air, and the corona round it while the Moon covers it. Main thread, context current,
// the view's sky model-view loaded.
#include <array>
#include <vector>

#include "core/vector.h"

struct kvl_draw_struct;

inline constexpr int SUN_DISC_RINGS = 20;
inline constexpr int SUN_DISC_POINTS = 100;
// Not quite 2 pi: the strip's last pair stops just short of its first.
inline constexpr double SUN_DISC_STEP = 6.283 / 99;

// The tangent of the angular radius of a body of radius r at distance d (r below d).
double disc_tangent(double r, double d);
// Annulus k of the disc lies between these radii (tangent units).
double sun_annulus_inner(int k, double t);
double sun_annulus_outer(int k, double t);
// The corona's weight at ring edge k (0 .. 20) for the covered fraction g; 0 up to g = 0.995.
double corona_weight(int k, double g);
// The strip of one ring from radius r0 to r1 about u at drawing radius R: vertex pairs outer, inner,
// facing the eye with counter-clockwise front faces.
std::vector<vector3<double>> disc_ring_strip(const vector3<double>& u, double r0, double r1, double radius);
// White, or the extinction colour for an observer on the Earth with the Sun not below the horizon.
std::array<float, 3> sun_disc_color(const kvl_draw_struct& draw, const vector3<double>& u, int atmosphere,
                                    float intensity);

void draw_sun_planetarium(const kvl_draw_struct& draw, double radius, float intensity);
