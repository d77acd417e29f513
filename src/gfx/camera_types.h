#pragma once
// The camera records the scene model fills and every draw routine reads: the observer's camera, a
// frustum and the local camera of one view. Plain values; the scene model computes them.
#include "core/quaternion.h"
#include "core/vector.h"
#include "gfx/billboards.h"

// The observer: world position (parsecs), rotation from camera to world axes (the camera looks
// along its -z axis, +y up), the GL length of one parsec, and the axes derived from the rotation.
struct camera_state {
    vector3<double> position;
    quaternion<double> orientation;
    double world_to_gl = 1;
    vector3<double> view_dir{0, 0, -1};
    vector3<double> up{0, 1, 0};
    vector3<double> right{1, 0, 0};
};

// Extents on the near plane in GL units, eye at the origin looking along -z.
struct frustum {
    float left = 0, bottom = 0, right = 0, top = 0, near = 0, far = 0;

    frustum() = default;
    // Values in the order glFrustum takes them.
    frustum(float l, float r, float b, float t, float n, float f)
        : left(l), bottom(b), right(r), top(t), near(n), far(f) {}
    // A screen `screen` wide on the shorter side (`other` the other side) at distance `distance`,
    // scaled to the near distance, with the eye shifted `eye_shift` to the right.
    static frustum from_screen(float screen, float other, float distance, float n, float f, float eye_shift);
};

// The local camera of one view, in the frame of the base orientation; it begins with a camera_pose.
struct render_camera : camera_pose {
    frustum near_frustum;
    frustum far_frustum;
};
