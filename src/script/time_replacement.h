#pragma once
// The time and date commands replace one part of a civil time (UT plus the time-zone offset) and keep
// the other. The civil time is taken from UT, with Delta T taken off once, so that setting a date
// twice in a row lands on the same instant. A time or zone that is not finite leaves t0 as it is.
#include "script/command_types.h"

// JD(TT) of the civil date of t0 at the given time of day; one 1e-8 day is added, so that the time
// shown is never a hair below the one asked for.
double jd_with_time_of_day(double t0_tt, const kvl_time_prm& time, double zone_hours);
// JD(TT) of the given civil date at the civil time of day of t0, carried over as it is.
double jd_with_date(double t0_tt, const kvl_date_prm& date, double zone_hours);
