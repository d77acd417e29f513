#pragma once
// The radii the bodies are drawn at: the true ones, magnified by the ZOOM row of the view, and the
// ones the eclipse geometry takes.
#include "core/vector.h"

// The equatorial radius in km with the ZOOM magnification of the main mode (f0 in the space view, f3
// in the planetarium).
double get_planet_radius(int main_mode, int index);
// The three radii (km) of satellite `index`; the Moon's are magnified by the ZOOM row (f0 in the
// space view, f4 otherwise). Zeros outside the table.
vector3<double> get_satellite_radii(int main_mode, int index);
// As get_satellite_radii, but the Moon is magnified only while ECLIPSE_APPLY_ZOOM is on.
vector3<double> get_satellite_radii_eclipse(int main_mode, int index);
