#pragma once
// Place names drawn over a body: each label fades in with the apparent size of its feature, follows
// the relief, and turns from lying on the ground to facing a viewer who comes close at a grazing
// angle. Main thread, context current, under the scene lock.
#include "core/quaternion.h"
#include "gfx/billboards.h"

struct Places;
struct TopoSphere;

// 1 from 1.4 body radii outwards, 0 below about 1.296: how far a close viewer lets labels stand up.
// D is the viewer's distance from the body centre, R the body radius.
float place_nearness(double distance, double radius);
// The opacity factor of a feature of squared apparent size a2 (radians squared) seen from a squared
// distance of d2_rr body radii: 0 up to 1.5 degrees, 1 from 2.5 degrees. Drawn only above 0.05.
float place_fade(double a2, double d2_rr);
// The weight of the lying orientation against the standing one, by the sine s of the angle between
// the ground normal and the line of sight.
float place_lying_weight(float s, float nearness);
// How legible a label of that orientation is to a viewer in the unit direction to_viewer: 0 when
// it lies too edge-on (at a body's limb) or turns its back (the far side), 1 when it faces the viewer
// within 60 degrees. Multiplies the fade.
float place_legibility(const quaternion<float>& orientation, const vector3<float>& to_viewer);
// The label's rotation with its z axis `z` and its x axis along x_dir made perpendicular to z.
quaternion<float> label_axes(const vector3<float>& x_dir, const vector3<float>& z);

// With the body's model-view loaded (origin at its centre, body axes, unit = its radius).
void draw_places_on_body(Places* places, TopoSphere* topography, const camera_pose& camera, float screen_w,
                         float screen_z, float text_scale, bool landing_horizontal);
