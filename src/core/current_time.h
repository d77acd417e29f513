#pragma once
// The time of the scene: one JD(TT). A time change asked for on a command thread becomes the pending
// time, which the frame makes current on the main thread; until then current_jd reports it, so that
// successive requests build on each other. Rotation models are refreshed under the 0.01 s rule.
// Times and zones arrive here from commands, scripts and peers: a non-finite one is ignored and the
// state stays as it was, so that the numeric routines below only ever see finite numbers.

// What a time change must bring up to date beyond the rotation models (body positions, orbit
// curves), which solar owns; app/joints.cpp binds it. Until solar installs its position update, none
// moves anything: a time change moves only the clock and the rotation models. Setting the time
// rebuilds every curve; a frame's time change only resamples the rings that move with time, then
// turns the planetarium view after the view target that moved with the sky.
struct time_change_services {
    void (*move_bodies)(double jd_tt, bool forced) = nullptr;
    void (*refresh_orbit_curves)(double jd_tt) = nullptr;
    void (*refresh_orbit_samples)() = nullptr;
    void (*follow_view_target)() = nullptr;
};

extern time_change_services time_change_calls;

// The pending JD while one waits, else the current JD(TT).
double current_jd();

// Main thread: makes the JD current at once (clamped to the supported span), then refreshes the
// rotation models (0.01 s rule), the positions (forced) and the orbit curves.
void set_current_jd(double jd_tt);

// Any thread: asks for a time change; the latest request wins.
void set_pending_jd(double jd_tt);
bool time_change_pending();

// Main thread, once per frame: makes a pending JD current as set_current_jd does, but leaves the
// positions to their own 0.01 s rule, only resamples the orbit rings and then tracks the view target.
// False when nothing was pending.
bool update_positions_if_time_changed();

// Hours east of UT in which local times are shown.
void set_time_zone(double hours);
double time_zone();
