#pragma once
// Stepping a JD(TT) by the time-step kinds of the time-step mode.

enum time_step_kind : int {
    TIMESTEP_1SEC = 0,
    TIMESTEP_10SEC = 1,
    TIMESTEP_1MIN = 2,
    TIMESTEP_10MIN = 3,
    TIMESTEP_1HOUR = 4,
    TIMESTEP_4HOURS = 5,
    TIMESTEP_1_SIDEREAL_DAY = 6,
    TIMESTEP_1DAY = 7,
    TIMESTEP_1WEEK = 8,
    TIMESTEP_1MONTH = 9,
    TIMESTEP_1YEAR = 10,
    TIMESTEP_10YEARS = 11,
    TIMESTEP_100YEARS = 12,
};

inline constexpr int TIME_STEP_KIND_COUNT = 13;

// The UI keys that name the kinds, in kind order.
extern const char TIME_STEP_KEYS[TIME_STEP_KIND_COUNT][30];

// Step counts come from scripts and peers; beyond this many single steps the count is cut.
inline constexpr int MAX_SINGLE_STEPS = 100000;

// n signed steps of a kind. The sidereal day is a fixed length of TT; every other kind makes |n|
// single steps through the UT calendar, each carrying the Delta T of its new date, so three monthly
// steps from January 31 land on March 3, April 3 and May 3. A kind outside 0..12 adds nothing; a
// non-finite JD comes back as it is.
double advance_jd(double jd_tt, int n, int kind);
