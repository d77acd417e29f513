#pragma once
// The inertia of the navigation: sticks, keys and mouse drags set target rates, and once per input
// tick the records below are driven toward them, so a pushed control keeps moving and slows down with
// friction. The mouse writes omega and velocity at the end of a drag (main thread) and the input tick
// steps them (timer thread): both under the scene lock.
#include <atomic>

#include "core/quaternion.h"
#include "core/vector.h"

// An angular velocity (radians per second) that turns an orientation.
struct spin_inertia {
    vector3<float> omega{};
    float mass = 2;
    float friction = 1.5f;
    quaternion<float> step_rotation{};  // the rotation of the last tick

    // One tick of dt seconds toward `target`: the angle turned (radians), 0 below 1e-8 rad/s.
    float step(float dt, const vector3<float>& target);
};

// A velocity along one channel: zoom, planetarium azimuth or altitude.
struct lever_inertia {
    float velocity = 0;
    float mass = 2;
    float friction = 10;
    float step = 0;  // the last tick's movement
};

// One tick of dt seconds toward `target`; true when the lever moves enough to act (|velocity| > 1e-4).
bool step_lever(lever_inertia& lever, float target, float dt);

extern spin_inertia head_spin_inertia;
extern spin_inertia observer_spin_inertia;
extern lever_inertia space_zoom_lever;
extern lever_inertia plnt_zoom_lever;
extern lever_inertia plnt_azimuth_lever;
extern lever_inertia plnt_altitude_lever;

// The masses and frictions of the settings into every record. Start-up only.
void apply_inertia_settings();
// A drag's release velocity handed over, under the scene lock.
void set_spin_velocity(spin_inertia& record, const vector3<float>& omega);
void set_lever_velocity(lever_inertia& record, float velocity);

// The targets the sub-mode handlers set during a tick; cleared at the start of every tick. Degrees per
// second for the planetarium channels, radians per second for the spins.
struct stick_rate_targets {
    std::atomic<float> observer_spin[3]{};
    std::atomic<float> observer_zoom{0};
    std::atomic<float> plnt_azimuth{0};
    std::atomic<float> plnt_altitude{0};
    std::atomic<float> plnt_zoom{0};
    std::atomic<float> head_spin[3]{};
};
extern stick_rate_targets stick_rates;

void clear_stick_rates();
void set_observer_spin_rate(const vector3<float>& rate);
void set_head_spin_rate(const vector3<float>& rate);
vector3<float> observer_spin_rate();
vector3<float> head_spin_rate();
