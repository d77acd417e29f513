/*
 * Time commands turn a requested instant into a JD(TT) and issue it as COMMAND_SET_TIME. The
 * handler of that command checks the instant against the ephemeris range and makes it the pending
 * time. The time-of-day and date commands then apply a pending change at once.
 */
#include "script/time_commands.h"

#include <cstdio>

#include "core/current_time.h"
#include "core/julian_date.h"
#include "core/time_span.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "platform/task_queue.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/redraw.h"
#include "script/sequences.h"
#include "script/time_replacement.h"
#include "script/time_text.h"

namespace {

// Does nothing unless a change is pending. Only the main thread updates positions, so any other
// thread asks for a frame instead.
void apply_pending_time() {
    if (!time_change_pending()) return;
    if (is_main_thread())
        update_positions_if_time_changed();
    else
        request_redraw();
}

}  // namespace

void set_time_jd_command(double jd_tt) {
    exec_command(COMMAND_SET_TIME, jd_tt);
}

void set_time_command(const double& jd_tt) {
    // An instant outside the ephemeris range is reported on stderr together with the current JD,
    // and the pending time is left untouched.
    if (!jd_served_by_ephemerides(jd_tt)) {
        std::fprintf(stderr,
                     "The time JD %g (TT) is refused: the ephemerides serve JD %.1f to %.1f (3000 BC to 3000 "
                     "AD); the time stays JD %.5f\n",
                     jd_tt, JD_EPHEMERIS_MIN, JD_EPHEMERIS_MAX, current_jd());
        return;
    }
    set_pending_jd(jd_tt);
}

void set_present_time_command() {
    if (current_machine_role() == machine_role::display_machine) return;
    set_time_jd_command(current_jd_tt());
}

void set_time_of_day_command(const kvl_time_prm& time) {
    set_time_jd_command(jd_with_time_of_day(current_jd(), time, time_zone()));
    apply_pending_time();
}

void set_date_command(const kvl_date_prm& date) {
    set_time_jd_command(jd_with_date(current_jd(), date, time_zone()));
    apply_pending_time();
}

// The time of day is taken from UT, as 61 takes it, not from TT read as if it were civil time.
void set_date_today_command() {
    const date_time today = jd_to_calendar(system_time_to_jd() + time_zone() / 24);
    // Only the date is passed on, so set_date_command keeps the time of day of the current JD.
    set_date_command({today.year, today.month, today.day});
}

bool time_held_by_transition() {
    return get_mode(MODE_SUBMODE) == SUBMODE_SEQUENCE && sequence_in_transition_step();
}

void advance_time_command(const std::string& span) {
    if (time_held_by_transition()) return;
    // A span that does not read gives back current_jd(), so the command is still issued, with the
    // time unchanged.
    set_time_jd_command(parse_time_with_unit(current_jd(), span));
}

void register_time_commands() {
    set_command_handler<kvl_time_prm>(COMMAND_SET_TIME_OF_DAY, set_time_of_day_command);
    set_command_handler<kvl_date_prm>(COMMAND_SET_DATE, set_date_command);
    set_command_handler<std::string>(COMMAND_ADVANCE_TIME, advance_time_command);
}
