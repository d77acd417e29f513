#include "script/time_commands.h"

#include "core/current_time.h"
#include "core/julian_date.h"
#include "formats/command_ids.h"
#include "formats/settings.h"
#include "script/command.h"

void set_time_jd_command(double jd_tt) {
    exec_command(COMMAND_SET_TIME, jd_tt);
}

void set_time_command(const double& jd_tt) {
    set_pending_jd(jd_tt);
}

void set_present_time_command() {
    if (current_machine_role() == machine_role::display_machine) return;
    set_time_jd_command(current_jd_tt());
}
