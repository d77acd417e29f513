/*
 * Converts Julian dates between UT and TT by adding or removing Delta T, in days.
 */
#include "core/time_scales.h"

#include "core/delta_t.h"
#include "core/time_span.h"

double jd_ut_to_tt(double jd_ut) {
    return jd_ut + calc_delta_t(jd_ut) / SECONDS_PER_DAY;
}

double jd_tt_to_ut(double jd_tt) {
    const double estimate = jd_tt - calc_delta_t(jd_tt) / SECONDS_PER_DAY;
    // The second lookup feeds calc_delta_t a UT date, as jd_ut_to_tt does.
    return jd_tt - calc_delta_t(estimate) / SECONDS_PER_DAY;
}
