#pragma once
// Geometry and colour helpers of the bodies seen from the ground: directions on a body, the
// positions and radii the eclipse tests take, and the disc geometry the Sun and the Moon share.
// Main thread, under the scene lock.
#include <array>
#include <initializer_list>

#include "core/vector.h"

struct kvl_draw_struct;

inline constexpr double SUN_RADIUS_KM = 696000;
inline constexpr double MOON_RADIUS_KM = 1737.4;

// (cos lon sin c, sin lon sin c, cos c) with c = 90 - latitude; degrees.
vector3<double> lonlat_to_vector(double longitude, double latitude);
// Km: the planet's radius as drawn with ECLIPSE_APPLY_ZOOM on, else its true radius.
double get_eclipse_body_radius(int main_mode, int planet);
// Scene units. The Moon's offset from the Earth is taken back to its true length, so that eclipses
// happen where they really do whatever the ZOOM mode pulls it out to.
vector3<double> get_satellite_position(int satellite);
vector3<double> get_satellite_position_for_eclipse(int satellite);
// Km: the first satellite record's radii, magnified for the planetarium when ECLIPSE_APPLY_ZOOM is
// on and that record is the Moon.
void get_moon_radii_eclipse(double& a, double& b, double& c);
std::array<float, 3> srgb_of_linear_vector(const vector3<float>& linear);
bool shaders_in_use();
bool any_switch_on(std::initializer_list<int> ids);
// asin with its argument clamped to at most 1 (a body nearer than its radius is a full half sky).
double asin_clamped(double x);

// Inside the sphere about the eye's shift that hides what lies behind the sky's near side.
bool hidden_by_sky_sphere(const kvl_draw_struct& draw, const vector3<double>& u);
// The observer stands on the Earth.
bool observer_on_earth(const kvl_draw_struct& draw);
// Unit direction from the eye to `position`, aberrated for a planet the observer stands on when
// CALC_ABERRATION is on; `distance` gets the true distance.
vector3<double> sky_direction(const kvl_draw_struct& draw, const vector3<double>& position, double& distance);
// The point of a disc about u at angular offset r (tangent units) and angle a; p, q span the plane
// perpendicular to u. Not normalised.
vector3<double> disc_offset_point(const vector3<double>& u, const vector3<double>& p,
                                  const vector3<double>& q, double r, double a);
