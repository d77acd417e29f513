/*
 * Registers the handlers for the view commands and checks their values first. Floats that are not
 * finite, quaternions that are not finite or are zero, and ChangeTarget indexes outside the scene
 * object table are dropped; the rest go to the scene setters, several of them stored under the
 * scene lock. register_view_commands installs the scale, planetarium and orientation groups and
 * the ChangeTarget handler.
 */
#include "scene/view_commands.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/camera_orientations.h"
#include "scene/navigation.h"
#include "scene/planetarium_view.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "scene/target_change.h"
#include "script/command_handlers.h"
#include "script/object_table.h"

namespace {

// A value from a command file or a peer.
bool usable(const quaternion<double>& q) {
    const double norm2 = q.norm2();
    // A NaN component makes norm2 NaN and an infinite one makes it infinite, so one test covers
    // all four components. Zero is refused because normalising divides by the norm.
    return std::isfinite(norm2) && norm2 != 0;
}

void azimuth_command(const float& degrees) {
    if (std::isfinite(degrees)) store_under_scene_lock(planetarium_azimuth, degrees);
}

void latitude_command(const float& degrees) {
    if (std::isfinite(degrees)) store_under_scene_lock(planetarium_latitude, degrees);
}

void view_angle_command(const float& degrees) {
    if (std::isfinite(degrees)) set_view_angle(degrees);
}

void head_orientation_command(const quaternion<double>& value) {
    if (usable(value)) set_head_orientation(value);
}

void view_change_orientation_command(const quaternion<double>& value) {
    if (usable(value)) store_under_scene_lock(view_change_orientation, value);
}

void base_orientation_command(const quaternion<double>& value) {
    if (usable(value)) store_under_scene_lock(base_orientation, value);
}

void change_target_command(const int& object) {
    // Indexes outside 0 .. scene_object_count() - 1 are dropped before change_target sees them.
    if (object >= 0 && object < scene_object_count()) change_target(object);
}

void register_scale_commands() {
    set_command_handler<double>(COMMAND_SET_SCALE, set_scale_handler);
    set_command_handler<double>(COMMAND_CHANGE_SCALE, change_scale_handler);
    // GoToTarget carries no parameter and starts the scale transition directly.
    set_no_param_handler(COMMAND_GO_TO_TARGET, start_scale_transition);
}

void register_planetarium_commands() {
    set_command_handler<float>(COMMAND_SET_PLANETARIUM_AZIMUTH, azimuth_command);
    set_command_handler<float>(COMMAND_SET_PLANETARIUM_LATITUDE, latitude_command);
    set_command_handler<float>(COMMAND_SET_PLANETARIUM_ANGLE, view_angle_command);
    set_command_handler<std::vector<std::string>>(COMMAND_SET_PLANETARIUM_VIEW, cmd_set_planetarium_view);
}

void register_orientation_commands() {
    set_command_handler<quaternion<double>>(COMMAND_SET_ORIENTATION, set_orientation_command);
    set_command_handler<quaternion<double>>(COMMAND_SET_HEAD_ORIENTATION, head_orientation_command);
    set_command_handler<quaternion<double>>(COMMAND_SET_VIEW_CHANGE_ORIENTATION,
                                            view_change_orientation_command);
    set_command_handler<quaternion<double>>(COMMAND_BASE_ORIENTATION, base_orientation_command);
}

}  // namespace

void set_orientation_command(const quaternion<double>& value) {
    if (!usable(value)) return;
    // Scaled to unit length: (2, 0, 0, 0) becomes (1, 0, 0, 0).
    const double n = std::sqrt(value.norm2());
    set_observer_orientation({value.w / n, value.x / n, value.y / n, value.z / n});
}

void register_view_commands() {
    register_scale_commands();
    register_planetarium_commands();
    register_orientation_commands();
    set_command_handler<int>(COMMAND_CHANGE_TARGET, change_target_command);
}
