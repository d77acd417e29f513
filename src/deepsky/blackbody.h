#pragma once
// The colour of a black body: its Planck spectrum weighed with the CIE 1931 colour-matching
// functions into XYZ, and XYZ turned into linear sRGB. Pure, any thread.
#include "core/vector.h"

// (X / Y, 1, Z / Y) of a black body at `temperature` kelvin; white (1, 1, 1) for a temperature too
// low to give light in single precision, or one that is not positive.
vector3<float> blackbody_xyz(float temperature);
// The sRGB matrix rounded to four decimals; neither clamped nor normalised.
vector3<float> xyz_to_linear_srgb(const vector3<float>& xyz);
