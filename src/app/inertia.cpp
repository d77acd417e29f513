/*
 * Holds the inertia records of the zoom levers and trackballs, fills their masses and frictions
 * from the settings, and advances a one-dimensional record by one step.
 */
#include "app/inertia.h"

#include "formats/settings.h"

inertia_1d zoom_lever_inertia[2];
inertia_1d planetarium_trackball_inertia[2];
inertia_3d trackball_inertia[2];

void step_inertia(inertia_1d& record, float force, float dt) {
    // A mass of 0 or less from the settings file would make the velocity infinite.
    if (record.mass > 0) record.velocity += (force - record.friction * record.velocity) / record.mass * dt;
    // The displacement uses the new velocity: mass 2, friction 0.5, velocity 1, force 3 and dt 0.1
    // give velocity 1 + (3 − 0.5)/2 · 0.1 = 1.125 and displacement 0.1125.
    record.displacement = record.velocity * dt;
}

void apply_inertia_settings() {
    const auto& s = global_settings.inertia;
    for (inertia_1d& r : zoom_lever_inertia) {
        r.mass = s.zoom_lever_mass;
        r.friction = s.zoom_lever_friction;
    }
    for (inertia_1d& r : planetarium_trackball_inertia) {
        r.mass = s.plnt_trackball_mass;
        r.friction = s.plnt_trackball_friction;
    }
    for (inertia_3d& r : trackball_inertia) {
        r.mass = s.trackball_mass;
        r.friction = s.trackball_friction;
    }
}

void set_trackball_velocity(int index, const vector3<float>& velocity) {
    if (index == 0 || index == 1) trackball_inertia[index].velocity = velocity;
}
