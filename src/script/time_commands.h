#pragma once
// The time commands: the set-time command (double 59) and "SetPresentTime" (54) make the time asked
// for the pending time, which the next frame makes current on the main thread; "SetTime" (60) and
// "SetDate" (61) replace one part of the civil time and apply it at once; "AdvanceTimeStep" (int 63)
// and "AdvanceTime" (string 64) move it. The time is applied on the main thread only: elsewhere it
// stays pending and a frame is requested, which applies it.
#include <string>

#include "script/command_types.h"

// Issues COMMAND_SET_TIME with a JD(TT), so that the display machines follow.
void set_time_jd_command(double jd_tt);
// The handler of 59: the pending time; a non-finite one is ignored.
void set_time_command(const double& jd_tt);
// The handler of COMMAND_SET_PRESENT_TIME: the system clock as JD(TT) through COMMAND_SET_TIME; nothing on a
// display machine, which takes the controller's 59.
void set_present_time_command();
// 60 and 61: the civil time of day or date of the current JD replaced, in the time zone, through 59.
void set_time_of_day_command(const kvl_time_prm& time);
void set_date_command(const kvl_date_prm& date);
// 62: today's civil date from the system clock, at the civil time of day of the current (or pending)
// time, as 61 sets it.
void set_date_today_command();
// 64: the current JD moved by a span with its unit; a span that does not read leaves the time where it
// is, still through 59. Ignored while a sequence plays a transition step.
void advance_time_command(const std::string& span);
// Whether a running sequence plays a transition step, which the time commands leave alone.
bool time_held_by_transition();

// 60, 61 and 64 put into the handler tables. Start-up only.
void register_time_commands();
