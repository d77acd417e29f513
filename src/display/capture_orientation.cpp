#include "display/capture_orientation.h"

#include <cmath>

#include "core/constants.h"
#include "core/cube_face_table.h"
#include "display/cube_faces.h"
#include "scene/camera_math.h"

namespace {

// Half the J2000 obliquity, negated: the equator's axes turned into the ecliptic world frame. A
// literal, since saved files hold orientations made with exactly this value.
constexpr double half_obliquity = -0.20454640211116448;

// Camera x, y, z along galactic -y, +z and -x: the camera looks at the galactic centre, north up.
const matrix3<double> galactic_camera_axes{{0, 0, -1, -1, 0, 0, 0, 1, 0}};

}  // namespace

quaternion<double> capture_orientation(int coordinates, const quaternion<double>& camera) {
    switch (coordinates) {
    case CAPTURE_ECLIPTIC:
        return {};
    case CAPTURE_EQUATORIAL:
        return {std::cos(half_obliquity), std::sin(half_obliquity), 0, 0};
    case CAPTURE_GALACTIC:
        return matrix_to_quaternion(MAT_GAL_TO_ECL * galactic_camera_axes);
    default:
        return camera;
    }
}

quaternion<float> capture_face_orientation(int face) {
    const cube_face_entry& e = cube_face_table[face];
    return quaternion_from_columns(cross(e.direction, e.up), e.up, e.direction * -1.0f);
}
