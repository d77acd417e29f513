#pragma once
// The camera orientation that shows a body from a chosen side: from the side that faces another
// body (the Earth for the Moon's near side, the Sun for a planet's day side), turned along the
// ecliptic toward the Sun so that as much of the side is lit as a turn that large allows, and raised
// toward the ecliptic's north so that orbits and rings open.
// Camera axes to world (ecliptic) axes; the camera looks along its -z with +y up, and its +z points
// from the body to where the camera sits.
#include "core/quaternion.h"
#include "core/vector.h"

struct side_view {
    // Degrees of ecliptic longitude toward the Sun, stopping at the Sun's longitude.
    double turn_toward_sun = 0;
    double raise = 0;  // degrees toward the ecliptic's north, stopping at the pole
};

// Positions in one frame and unit; `from` at the body itself faces the world's +x.
quaternion<double> side_view_orientation(const vector3<double>& body, const vector3<double>& from,
                                         const vector3<double>& sun, const side_view& side);

// The unit direction from the body to the camera that side_view_orientation looks along.
vector3<double> side_view_direction(const vector3<double>& body, const vector3<double>& from,
                                    const vector3<double>& sun, const side_view& side);
