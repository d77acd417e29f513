#pragma once
// A ring system lit as a layer of particles by the ring program, the planet's shadow on the ring for
// the drawing without shaders, and the ringed planet without shaders with the ring's shadow on it.
// Main thread, context current, inside the frame (the table functions are pure).
#include "core/matrix3.h"
#include "core/vector.h"
#include "surface/body_shading.h"

struct particle_ring;
struct kvl_draw_struct;

// The ring band through the ring program; `body_near` chooses the planetarium pass. False when the
// program is not built.
bool draw_rings_shader(const body_shading& body, bool body_near, const float light_color[3]);

// Each ring vertex's value in the planet's shadow (-1 on the sunward side, > 0 inside the shadow
// cylinder) and each quad's flag that the shadow edge crosses it; `light` the direction the light
// travels, `mpw` body to world. Recomputed only when (main mode, head light, date) changed, and on
// every call with the head light on; true when it recomputed.
bool refresh_ring_shadow_table(particle_ring& ring, int main_mode, bool head_light, double julian_date,
                               const matrix3<double>& mpw, const vector3<double>& light, double flattening);
void update_ring_shadow_table(particle_ring& ring, const kvl_draw_struct& view, const body_shading& body);

// The step (degrees) of the fixed-function ellipsoid from the squared scale s2 and the squared
// distance l2 of its model-view matrix; 0 when the eye is inside.
int ringed_planet_step(double s2, double l2);
// The step for the angle b = atan(s / l) (radians).
int ringed_planet_step_of_angle(double b);
// The ringed planet's ellipsoid, the ring's shadow over it and the ambient light, without shaders;
// `texture` 0 draws it in body.color.
bool draw_ringed_planet_body(const body_shading& body, const particle_ring& ring, unsigned texture);
