#pragma once
// The minor bodies in the space view (draw-list entries of kind 5): in full as their shape model or
// the lit ellipsoid of their built-in row (the ringed one with its ring), or as a phase-lit point when
// tiny. Main thread, context current, under the scene lock.
#include <array>

#include "core/kvl_object.h"
#include "core/vector.h"

struct kvl_draw_struct;

// The angle Sun - body - camera, radians; 0 when a direction is undefined.
double small_body_phase_angle(const vector3<double>& body, const vector3<double>& sun,
                              const vector3<double>& camera);
// Grey from 1 at full phase to 0.5 at new phase, the green and blue at 0.95 of the red.
std::array<float, 3> small_body_point_color(double phase);
// The point size before the 0.0009 scale: [PointSize] TNOs x 1.5 from type 11 on, else MinorPlanets.
float small_body_point_size(int type);

void draw_small_object(const kvl_draw_struct& context, int index, const kvl_object& entry, bool reset);
void draw_small_object_point(const kvl_draw_struct& context, int index, const kvl_object& entry, bool reset);
// The per-frame billboard axes of body `index`, kept in its record.
void set_small_body_axes(int index, const vector3<float>& right, const vector3<float>& up);
