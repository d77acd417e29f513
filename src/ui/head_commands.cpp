#include "ui/head_commands.h"

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_orientations.h"
#include "scene/head_reset.h"
#include "script/command_handlers.h"
#include "script/object_table.h"
#include "solar/view_target_change.h"
#include "ui/navigation_step.h"

namespace {

void reset_head_at_once() {
    stop_head_spin();
    set_head_orientation({});
}

void reset_head_animated() {
    stop_head_spin();
    start_head_reset();
}

// Nothing when the object is the current target or outside the object table.
void change_view_target_command(const int& object) {
    if (object != get_mode(TARGET) && object >= 0 && object < scene_object_count())
        turn_to_view_target(object);
}

}  // namespace

void turn_to_view_target(int object) {
    // A spin left running would carry the head on past the target.
    if (global_settings.performance.enable_change_view_animation) stop_head_spin();
    start_view_target_change(object);
}

void register_head_commands() {
    set_no_param_handler(COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE, reset_head_at_once);
    set_no_param_handler(COMMAND_RESET_HEAD_ORIENTATION, reset_head_animated);
    set_command_handler<int>(COMMAND_CHANGE_VIEW_TARGET, change_view_target_command);
}
