#pragma once
// Spacecraft in the space view: the lit model turned away from the Earth, and the trajectory strips
// of the selected spacecraft. Main thread, context current.
#include "core/kvl_object.h"
#include "core/matrix3.h"
#include "core/vector.h"

struct kvl_draw_struct;

// Columns x, y, z: z points from the Earth to the spacecraft, x = ecliptic pole x z. A spacecraft at
// the Earth keeps the identity; one straight above or below it takes the y axis in place of the pole.
matrix3<double> spacecraft_orientation(const vector3<double>& position, const vector3<double>& earth);

// Draw-list entry of kind 15.
void draw_spacecraft(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
// The model of spacecraft `craft` in the current frame, lit from `light` (model axes).
void draw_spacecraft_model(int craft, const vector3<float>& light, bool use_shader);

// Opacity of a trajectory whose spacecraft stands at c seen from p: by its apparent size 2|c| / |c - p|.
float trajectory_fade(const vector3<double>& c, const vector3<double>& camera);
// The strips up to the view's time of every selected spacecraft.
void draw_spacecraft_trajectories(const kvl_draw_struct& draw);
