#pragma once
// What the bodies seen from the ground take from the Earth's air and from the eclipses: the
// extinction toward a body, how much of the Sun the Moon covers and whether its shadow reaches the
// Earth. Main thread, under the scene lock.
#include "core/vector.h"

struct kvl_draw_struct;

// The covered fraction of the Sun seen from `point` with the Moon at `moon` (radius in scene units),
// 0 when the discs miss.
double sun_covered_fraction(const vector3<double>& point, const vector3<double>& moon, double moon_radius);
// The extinction colour toward u for an observer on the Earth, (1, 1, 1) without an atmosphere record.
vector3<float> earth_extinction(const kvl_draw_struct& draw, const vector3<double>& u, int steps,
                                float factor);
// The Moon's shadow reaches the Earth: the first satellite record as occulter, at its eclipse position
// and radius, the Earth at its eclipse radius (the scene's shadow test). The daylight of the
// planetarium, its sky and the Sun's eclipse all ask this one.
bool moon_shadow_on_earth(const kvl_draw_struct& draw);
