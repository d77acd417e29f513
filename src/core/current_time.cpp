/*
 * Keeps the scene clock under one mutex and the time zone in an atomic. Requests from any thread
 * go to the pending fields. The main thread makes them current through
 * update_positions_if_time_changed, or sets the time directly through set_current_jd. Either path
 * then refreshes the rotation models and the bound services outside the lock.
 */
#include "core/current_time.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include "core/body_rotation_table.h"
#include "core/time_span.h"

namespace {

// Command threads write the pending time while the frame reads and applies it.
struct time_record {
    std::mutex lock;
    double current_jd = 0;
    double pending_jd = 0;
    bool pending = false;
};

time_record clock_state;
// Written by the time-zone command and a new landing site on any thread, read by the clock; atomic.
std::atomic<double> zone_hours{0};

void bring_up_to_date(double jd_tt, bool forced) {
    update_body_rotations(jd_tt);
    time_change_calls.move_bodies(jd_tt, forced);
    // A forced change rebuilds every orbit curve; otherwise only the rings are resampled.
    if (forced)
        time_change_calls.refresh_orbit_curves(jd_tt);
    else
        time_change_calls.refresh_orbit_samples();
}

}  // namespace

double current_jd() {
    std::lock_guard<std::mutex> hold(clock_state.lock);
    return clock_state.pending ? clock_state.pending_jd : clock_state.current_jd;
}

void set_current_jd(double jd_tt) {
    if (!std::isfinite(jd_tt)) return;
    jd_tt = clamp_to_supported_jd(jd_tt);
    {
        std::lock_guard<std::mutex> hold(clock_state.lock);
        clock_state.current_jd = jd_tt;
    }
    // The lock is released first, because the refresh may call current_jd and the mutex is not
    // recursive.
    bring_up_to_date(jd_tt, true);
}

void set_pending_jd(double jd_tt) {
    if (!std::isfinite(jd_tt)) return;
    jd_tt = clamp_to_supported_jd(jd_tt);
    std::lock_guard<std::mutex> hold(clock_state.lock);
    clock_state.pending_jd = jd_tt;
    clock_state.pending = true;
}

bool time_change_pending() {
    std::lock_guard<std::mutex> hold(clock_state.lock);
    return clock_state.pending;
}

bool update_positions_if_time_changed() {
    double jd_tt;
    {
        std::lock_guard<std::mutex> hold(clock_state.lock);
        if (!clock_state.pending) return false;
        jd_tt = clock_state.pending_jd;
        clock_state.current_jd = jd_tt;
        // The flag is cleared under the same lock as the read. A request that arrives during the
        // refresh below therefore stays pending for the next frame.
        clock_state.pending = false;
    }
    bring_up_to_date(jd_tt, false);
    time_change_calls.follow_view_target();
    return true;
}

void set_time_zone(double hours) {
    if (std::isfinite(hours)) zone_hours.store(hours);
}
double time_zone() {
    return zone_hours.load();
}
