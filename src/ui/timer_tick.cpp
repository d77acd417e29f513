#include "ui/timer_tick.h"

#include "formats/settings.h"
#include "scene/target_change.h"
#include "scene/view_target_change.h"
#include "script/countdown.h"
#include "script/head_reset.h"
#include "script/scale_commands.h"
#include "script/state_services.h"

namespace {

bool step_head_reset_if_running() {
    if (!head_reset_running()) return false;
    step_head_reset();
    return true;
}

// Each navigation that runs takes one step, in this order, and asks for a redraw.
void step_navigation() {
    for (bool (*step)() : {advance_target_change, advance_view_target_change, step_head_reset_if_running,
                           advance_transition}) {
        if (step()) state_effect_calls.request_redraw();
    }
}

}  // namespace

void timer_tick() {
    if (current_machine_role() == machine_role::display_machine) return;
    step_countdown();
    step_navigation();
}
