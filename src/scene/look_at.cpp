#include <cmath>

#include "core/constants.h"
#include "formats/modes.h"
#include "scene/camera_math.h"
#include "scene/camera_orientations.h"
#include "scene/object_positions.h"
#include "scene/object_table.h"
#include "scene/render_camera_setup.h"
#include "scene/surface_frames.h"

namespace {

// The up direction of mode VIEW_UP_DIRECTION in camera axes (to_camera turns world into camera axes).
vector3<double> view_up(const matrix3<double>& to_camera, const vector3<double>& position) {
    switch (get_mode(VIEW_UP_DIRECTION)) {
    case 1:
        return to_camera * vector3<double>{0, 0, 1};
    case 2:
        return to_camera * MAT_EQ_TO_ECL.column(2);
    case 3:
        return to_camera * MAT_GAL_TO_ECL.column(2);
    case 4:
        return to_camera * (position - get_object_position(current_target_object()));
    default:
        return {0, 1, 0};
    }
}

}  // namespace

quaternion<double> calc_look_at_orientation(const vector3<double>& position, const quaternion<double>& q,
                                            int object) {
    if (object == get_mode(TARGET)) return {};
    const vector3<double> d = object_view_point(object) - position;
    if (!(d.norm2() > 0)) return {};
    const matrix3<double> to_camera = quaternion_to_matrix3(q).transposed();
    const vector3<double> f = (to_camera * d).normalized();
    vector3<double> u = view_up(to_camera, position);
    const vector3<double> z = -f;
    vector3<double> x = cross(u, z);
    // An up direction along the line of sight leaves the roll free: any perpendicular serves.
    x = x.norm2() > 1e-24 ? x.normalized() : get_a_normal_unit_vector(z);
    const vector3<double> y = cross(z, x).normalized();
    return axes_to_quaternion(x, y, z);
}

quaternion<double> calc_head_orientation(const vector3<double>& position, const quaternion<double>& q) {
    const quaternion<double> head = get_head_orientation();
    if (get_mode(VIEW_TARGET_MODE) != 1) return head;
    const int view_target = get_mode(VIEW_TARGET);
    if (view_target >= 0 && view_target == floating_object_index())
        return get_view_change_orientation() * head;
    const int object = view_target == -1 ? get_mode(TARGET) : view_target;
    return calc_look_at_orientation(position, q, object) * head;
}

std::pair<quaternion<double>, quaternion<double>> calc_camera_state(const camera_state& camera, int a,
                                                                    int b) {
    const quaternion<double> q = apply_surface_tilt(camera.position, camera.orientation);
    return {calc_look_at_orientation(camera.position, q, a), calc_look_at_orientation(camera.position, q, b)};
}
