/*
 * Stores the three observer orientations as globals and reads or writes them under the scene lock;
 * only the view-change orientation has a setter that also archives its command and refreshes the
 * selection flags, through post_orientation.
 */
#include "scene/camera_orientations.h"

#include <mutex>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "script/exec_calls.h"
#include "script/selection.h"

// Written by commands on the main, timer and listener threads under the scene lock, which the views hold.
quaternion<double> head_orientation;
quaternion<double> view_change_orientation;
quaternion<double> base_orientation;

void set_head_orientation(const quaternion<double>& q) {
    const std::lock_guard lock(scene_lock());
    head_orientation = q;
}

quaternion<double> get_head_orientation() {
    const std::lock_guard lock(scene_lock());
    return head_orientation;
}

// The lock covers only the store, so archiving and the selection update run after it is released
// here.
void post_orientation(quaternion<double>& orientation, int command_id, const quaternion<double>& q) {
    {
        const std::lock_guard lock(scene_lock());
        orientation = q;
    }
    archive_quaternion_command(command_id, q);
    update_selection_flags();
}

void set_view_change_orientation(const quaternion<double>& q) {
    post_orientation(view_change_orientation, COMMAND_SET_VIEW_CHANGE_ORIENTATION, q);
}

quaternion<double> get_view_change_orientation() {
    const std::lock_guard lock(scene_lock());
    return view_change_orientation;
}

quaternion<double> get_base_orientation() {
    const std::lock_guard lock(scene_lock());
    return base_orientation;
}
