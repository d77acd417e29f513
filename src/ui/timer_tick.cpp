#include "ui/timer_tick.h"

#include "formats/settings.h"
#include "script/countdown.h"
#include "script/head_reset.h"
#include "script/state_services.h"

namespace {

void step_navigation() {
    if (head_reset_running()) {
        step_head_reset();
        state_effect_calls.request_redraw();
    }
}

}  // namespace

void timer_tick() {
    if (current_machine_role() == machine_role::display_machine) return;
    step_countdown();
    step_navigation();
}
