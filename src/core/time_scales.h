#pragma once
// Julian dates between Universal Time and Terrestrial Time through Delta T.

double jd_ut_to_tt(double jd_ut);

// Two passes: Delta T at the TT date, then once more at that UT estimate.
double jd_tt_to_ut(double jd_tt);
