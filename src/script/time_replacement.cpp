/*
 * Converts between JD(TT) and a civil calendar time so that one part of the civil time can be
 * swapped while the other is kept. The outward path goes from TT to UT and then adds the zone
 * offset; civil_to_tt takes the same steps in reverse.
 */
#include "script/time_replacement.h"

#include <cmath>

#include "core/julian_date.h"
#include "core/time_scales.h"

namespace {

constexpr double SHOWN_TIME_NUDGE = 1e-8;  // days

date_time civil_time(double t0_tt, double zone_hours) {
    // A zone of +9 hours adds 9/24 = 0.375 day to UT, and civil_to_tt takes the same 0.375 day off
    // before converting back to TT.
    return jd_to_calendar(jd_tt_to_ut(t0_tt) + zone_hours / 24.0);
}

double civil_to_tt(double civil_jd, double zone_hours) {
    return jd_ut_to_tt(civil_jd - zone_hours / 24.0);
}

}  // namespace

double jd_with_time_of_day(double t0_tt, const kvl_time_prm& time, double zone_hours) {
    if (!std::isfinite(t0_tt) || !std::isfinite(time.second) || !std::isfinite(zone_hours)) return t0_tt;
    const date_time d = civil_time(t0_tt, zone_hours);
    const double civil = calendar_to_jd(d.year, d.month, d.day, time.hour, time.minute, time.second);
    return civil_to_tt(civil, zone_hours) + SHOWN_TIME_NUDGE;
}

double jd_with_date(double t0_tt, const kvl_date_prm& date, double zone_hours) {
    if (!std::isfinite(t0_tt) || !std::isfinite(zone_hours)) return t0_tt;
    const date_time d = civil_time(t0_tt, zone_hours);
    const double civil = calendar_to_jd(date.year, date.month, date.day, d.hour, d.minute, d.second);
    return civil_to_tt(civil, zone_hours);
}
