#pragma once
// Time-dependent state is recomputed only when the time moved by at least 0.01 s since its last
// evaluation; the very first evaluation always runs, whatever the time.
#include <cmath>

inline constexpr double REFRESH_THRESHOLD_DAYS = 1.1574074074074074e-7;  // 0.01 s

struct refresh_gate {
    bool first_evaluation = true;
    double last_jd = 0;
};

// True when the state must be evaluated at jd; jd then becomes the last evaluated time.
inline bool refresh_due(refresh_gate& gate, double jd) {
    if (!gate.first_evaluation && std::fabs(jd - gate.last_jd) < REFRESH_THRESHOLD_DAYS) return false;
    gate.first_evaluation = false;
    gate.last_jd = jd;
    return true;
}
