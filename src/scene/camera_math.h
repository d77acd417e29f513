#pragma once
// Quaternion and ray helpers of the camera: the observer axes from an orientation, rotation matrices
// back to quaternions, interpolation with extra turns, and the nearer hit of a ray on a sphere.
#include "core/quaternion.h"
#include "gfx/camera_types.h"

// q normalised into camera.orientation, and view_dir, up and right recomputed from it. A zero or
// non-finite q leaves the camera as it was.
void set_observer_orientation(camera_state& camera, const quaternion<double>& q);
// The unit quaternion of a rotation matrix (largest-component method).
quaternion<double> matrix_to_quaternion(const matrix3<double>& m);
// The rotation with columns x, y, z (camera axes in world axes).
quaternion<double> axes_to_quaternion(const vector3<double>& x, const vector3<double>& y,
                                      const vector3<double>& z);

// From q0 (t = 0) to q1 (t = 1): the shorter arc when n < 1, else the same end rotation reached
// after n extra full turns about the axis of q1 x conj(q0). The result is not renormalised.
template <typename T>
quaternion<T> slerp_with_extra_rotation(const quaternion<T>& q0, quaternion<T> q1, T t, int n);

// origin + t direction.
inline vector3<double> ray_point(const vector3<double>& origin, const vector3<double>& direction, double t) {
    return origin + direction * t;
}
