#pragma once
// The inertia of the input devices: a pushed control keeps moving and slows down with friction.
// Every velocity starts at 0, every mass at 1 and every friction at 0 until the "Inertia" settings
// are applied. Input thread.
#include "core/vector.h"

struct inertia_1d {
    float velocity = 0;
    float mass = 1;
    float friction = 0;
    float displacement = 0;
};

struct inertia_3d {
    vector3<float> velocity{};
    float mass = 1;
    float friction = 0;
};

// The zoom lever pair and the two axes of the planetarium trackball.
extern inertia_1d zoom_lever_inertia[2];
extern inertia_1d planetarium_trackball_inertia[2];
// The trackball pair.
extern inertia_3d trackball_inertia[2];

// One time step `dt` (seconds) under `force`: the velocity changes by the force less the friction,
// over the mass (not at all for a mass that is not positive); the displacement is what the new
// velocity covers in the step.
void step_inertia(inertia_1d& record, float force, float dt);
// The masses and frictions of the settings into every record.
void apply_inertia_settings();
// An index outside the pair does nothing.
void set_trackball_velocity(int index, const vector3<float>& velocity);
