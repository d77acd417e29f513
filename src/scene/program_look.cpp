#include "scene/program_look.h"

#include <cmath>
#include <mutex>

#include "formats/locks.h"
#include "scene/camera_orientations.h"
#include "scene/navigation.h"

namespace {

struct look {
    float azimuth = 0, altitude = 0;
    bool set = false;
};

look program_look;

// A display machine aims from its own clock and then takes the controller's numbers: they may part
// in the last digits, while a turn of the user's moves the view by far more.
constexpr float SAME_LOOK_DEGREES = 1e-3f;

bool head_unturned() {
    const quaternion<double> head = get_head_orientation();
    const double norm = std::sqrt(head.norm2());
    return norm > 0 && std::abs(head.w) / norm > 1 - 1e-9;
}

}  // namespace

void aim_planetarium_view(float azimuth, float altitude) {
    const std::lock_guard lock(scene_lock());
    planetarium_azimuth = azimuth;
    planetarium_latitude = altitude;
    program_look = {azimuth, altitude, true};
}

bool planetarium_look_is_programs() {
    const std::lock_guard lock(scene_lock());
    return program_look.set && std::abs(planetarium_azimuth - program_look.azimuth) < SAME_LOOK_DEGREES &&
           std::abs(planetarium_latitude - program_look.altitude) < SAME_LOOK_DEGREES && head_unturned();
}
