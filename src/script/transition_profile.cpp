/*
 * make_transition_profile clears out bad times and picks the peak speed so that the trapezoid of
 * speed over time has an area of 1. transition_progress then integrates that trapezoid piecewise.
 */
#include "script/transition_profile.h"

#include <cmath>

namespace {

double usable_time(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

}  // namespace

transition_profile make_transition_profile(double acceleration, double deceleration, double duration) {
    transition_profile p;
    p.duration = usable_time(duration);
    p.acceleration = usable_time(acceleration);
    p.deceleration = usable_time(deceleration);
    const double ramps = p.acceleration + p.deceleration;
    if (p.duration < ramps) {
        // The ramps keep their ratio: a = 3, d = 1 and T = 2 shrink to a = 1.5 and d = 0.5.
        p.acceleration = p.acceleration * p.duration / ramps;
        p.deceleration = p.duration - p.acceleration;
    }
    const double cruise = 2 * p.duration - p.acceleration - p.deceleration;
    // Setting the area v·(2T − a − d)/2 to 1 gives the peak speed. With a = d = 1 and T = 4, v =
    // 1/3, and the progress is 1/6 at t = 1 and 5/6 at t = 3.
    p.peak_speed = cruise > 0 ? 2 / cruise : 0;
    return p;
}

double transition_progress(const transition_profile& p, double t) {
    if (!(p.duration > 0) || !(t < p.duration)) return 1;
    if (!(t > 0)) return 0;
    const double v = p.peak_speed;
    if (t < p.acceleration) return v * t * t / (2 * p.acceleration);
    if (t > p.duration - p.deceleration) {
        const double left = p.duration - t;
        return 1 - v * left * left / (2 * p.deceleration);
    }
    return v * p.acceleration / 2 + v * (t - p.acceleration);
}
