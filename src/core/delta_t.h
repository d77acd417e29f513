#pragma once
// Delta T = TT - UT in seconds: observed and predicted tables near the present, the spline of
// Stephenson, Morrison and Hohenkerk (2016) from -720 to 2019, Espenak and Meeus (2006) elsewhere.
// A finite JD is expected: the scene's time refuses others (current_time.h).
#include "core/time_span.h"

// The JD is taken as UT; seconds out.
double calc_delta_t(double jd_ut);

// Decimal year in, seconds out, from the long-term expressions alone.
double delta_t_polynomial(double year);

// Decimal year of a JD: Julian years counted from 2000-01-01 0h.
inline double decimal_year(double jd) {
    return (jd - 2451544.5) / DAYS_PER_JULIAN_YEAR + 2000.0;
}
