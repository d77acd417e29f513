#pragma once
// Every body moved to a new time: the Sun, the planets and the satellites when the time moved by
// 0.01 s or more since their last evaluation (always the first time, and when forced), then the
// minor bodies, the spacecraft and the S stars on every call.
// Positions are written on the main thread only: a time change asked for on another thread stays
// pending until the frame applies it (core/current_time.h), so no lock guards them.
#include "core/time_refresh.h"

// When the planets and satellites were last evaluated.
extern refresh_gate planet_refresh;

void update_solar_system_positions(double jd, bool forced);
// The Sun, the planets and every satellite, then the Earth put beside the Moon about their
// barycentre and Pluto's system about its own.
void update_planets_and_satellites(double jd, bool forced);

// From here on core's time changes (set_current_jd, update_positions_if_time_changed) run the update;
// until then a time change moves only the clock and the rotation models.
void install_position_update();
// What app/joints.cpp binds to core's time changes: each does nothing until the update is installed.
void positions_at_time_change(double jd, bool forced);
void orbit_curves_at_time_change(double jd);
void orbit_samples_at_time_change();
void view_target_at_time_change();
