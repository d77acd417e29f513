#pragma once
// The point size of a star's brightness, shared by the space and planetarium draw lists and the
// planetarium's planets shown as points of light.

// The star brightness factor (COMMAND_SET_STAR_BRIGHTNESS_FACTOR); 1 when unset or not positive.
double star_brightness_divisor();
// The star point-size function of a brightness e; 0 without its tables, for e < 0 or not finite.
double star_point_size(double e);
