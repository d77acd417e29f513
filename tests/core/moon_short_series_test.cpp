// The low-precision lunar series against eraMoon98 over whole months in three centuries, fed UT as
// its built-in Delta T expects; the series is good to about 0.01 degree, the Moon's ring needs 0.05.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "core/moon_short_series.h"
#include "core/time_scales.h"
#include "support/vector_checks.h"

namespace {

double separation_deg(const vector3<double>& a, const vector3<double>& b) {
    return std::atan2(cross(a, b).norm(), dot(a, b)) / ERFA_DD2R;
}

TEST(MoonShortSeries, FollowsTheMoonOverAMonthToAHundredthOfADegree) {
    double worst_angle = 0, worst_km = 0;
    for (double start : {2415020.5, 2451545.0, 2460401.5, 2488069.5}) {
        for (double day = 0; day <= 27.3; day += 0.25) {
            const double tt = start + day;
            const vector3<double> series = moon_position_short_series(jd_tt_to_ut(tt));
            const vector3<double> reference = erfa_moon_ecliptic_km(tt);
            worst_angle = std::max(worst_angle, separation_deg(series, reference));
            worst_km = std::max(worst_km, std::abs(series.norm() - reference.norm()));
        }
    }
    EXPECT_LT(worst_angle, 0.01);
    // The eight-term parallax gives the distance to a few hundred km.
    EXPECT_LT(worst_km, 600);
}

}  // namespace
