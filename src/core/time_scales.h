#pragma once
// Julian dates between Universal Time and Terrestrial Time through Delta T. A finite JD is expected:
// the scene's time refuses others (current_time.h).

double jd_ut_to_tt(double jd_ut);

// Two passes: Delta T at the TT date, then once more at that UT estimate.
double jd_tt_to_ut(double jd_tt);
