#pragma once
// The set-time command (double 59) and "SetPresentTime" (54): the time asked for becomes the pending
// time, which the next frame makes current on the main thread.

// Issues command 59 with a JD(TT), so that the display machines follow.
void set_time_jd_command(double jd_tt);
// The handler of 59: the pending time; a non-finite one is ignored.
void set_time_command(const double& jd_tt);
// The handler of 54: the system clock as JD(TT) through command 59; nothing on a display machine,
// which takes the controller's 59.
void set_present_time_command();
