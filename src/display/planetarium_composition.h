#pragma once
// The planetarium world of one view: the night sky (unless the Sun is up over the Earth's
// atmosphere), the daylight sky, the solar-system bodies back to front in front of it, the subtitles
// and the ground with its compass. Main thread, context current, under the scene lock, with the
// camera's model-view loaded.
#include "gfx/kvl_draw_struct.h"

inline constexpr double PLANETARIUM_DRAWING_RADIUS = 1.0;

void draw_planetarium_view(const kvl_draw_struct& draw);

// The daylight test: the Sun above the geometric horizon of the current location, seen from an
// observer on the Earth with an atmosphere, and no Moon's shadow on the Earth (with ECLIPSE_DISP on).
bool planetarium_daylight(const kvl_draw_struct& draw);
// Altitude (radians) of a scene position above the horizon of the current location on the target.
double altitude_above_horizon(const kvl_draw_struct& draw, const vector3<double>& position);
