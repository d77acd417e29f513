#pragma once
// The perspective set-up from a frustum record, body orientations applied to the current GL
// matrix, and whether a sphere can show in the current view. Main thread only, with the context
// current.
#include "core/vector.h"

// The viewing window at the near clip distance and the two clip distances, stored in this order.
struct frustum_record {
    float left, bottom, right, top, near_clip, far_clip;
};

// Selects the projection matrix, loads the identity and multiplies it by the perspective frustum
// (glFrustum takes left, right, bottom, top, near, far). The projection matrix stays selected.
void set_frustum(const frustum_record& frustum);

// The 4 x 4 matrix whose element (row k mod 3, column k / 3) is m[k], for k = 0..8, with (0, 0, 0, 1)
// as its fourth row and column: a row-major rotation enters transposed.
void matrix3_to_gl(const double m[9], float out[16]);
// Multiplies the current matrix by matrix3_to_gl(m).
void mult_matrix3(const double m[9]);
// Multiplies the current matrix by the body matrix of entry `index` of the body-rotation table; a
// negative index does nothing and an index past the table multiplies by the identity.
void apply_object_orientation(int index);

// Whether the sphere (model coordinates of the current model-view) lies wholly beyond one side of
// the view: left, right, bottom or top (the near and far planes are not tested). The matrices are
// column-major as GL keeps them; `modelview` may scale. `widen` multiplies the view's width and
// height about its centre, to keep a body whose name or glow reaches into the view.
bool sphere_outside_frustum(const double modelview[16], const double projection[16],
                            const vector3<double>& centre, double radius, double widen = 1);
// The same with the current GL matrices.
bool sphere_outside_view(const vector3<double>& centre, double radius);
