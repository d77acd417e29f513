#pragma once
// The pure rules of the planet drawer: how much of the Earth's night lights shows, whether and how
// strongly the surface pointer shows, its coordinate text, the glint colour's encoding and the step of
// the lit sphere.
#include <string>

#include "core/vector.h"

// Night lights with PLANET_CITY_LIGHT off: 0.3 (1 - (u - D) / (1.7 D)) up to 1, 0 when negative; u the
// camera distance and D the radius in the same unit.
float city_lights_level(double camera_distance, double radius);
// The pointer's fade from the squared radius and squared camera distance in the model frame; 0 (not
// drawn) inside the body or when it subtends less than 20 degrees.
float pointer_fade(double r2, double d2);
// "139.7W, 35.7N" for -139.69, 35.69.
std::string pointer_text(double longitude, double latitude);
// The glint colour in display values: encoded directly, or scaled below 1 first and back after.
vector3<float> encode_glint(vector3<float> linear);
// The lit sphere's step in degrees from its apparent radius (radians; NaN or pi/4 and above: 3).
int lit_sphere_step(double angular_radius);
