/*
 * Inertia records for the head and observer spins and for the zoom, azimuth and altitude levers,
 * together with the sticks' target rates. Each step moves a velocity toward target / friction at a
 * speed set by the mass, then gives that step's rotation or lever step. The target rates are
 * atomics that the input handlers write, component by component. Setting a velocity directly takes
 * the scene lock. apply_inertia_settings copies the mass and friction from the settings.
 */
#include "ui/inertia.h"

#include <cmath>
#include <mutex>

#include "formats/locks.h"
#include "formats/settings.h"

spin_inertia head_spin_inertia;
spin_inertia observer_spin_inertia;
lever_inertia space_zoom_lever;
lever_inertia plnt_zoom_lever;
lever_inertia plnt_azimuth_lever;
lever_inertia plnt_altitude_lever;
stick_rate_targets stick_rates;

namespace {

// The components are loaded one by one, not as a single atomic vector.
vector3<float> load(const std::atomic<float> (&v)[3]) {
    return {v[0].load(), v[1].load(), v[2].load()};
}

void store(std::atomic<float> (&v)[3], const vector3<float>& value) {
    v[0] = value.x;
    v[1] = value.y;
    v[2] = value.z;
}

}  // namespace

float spin_inertia::step(float dt, const vector3<float>& target) {
    // A mass of 0 or less from the settings file would make the velocity infinite.
    const float k = mass > 0 ? 5 / mass : 0;
    // The steady state is omega = target / friction. For example, with mass 5, friction 2, target
    // 4, omega 0 and dt 0.1: k = 1, omega becomes 0.4, and it heads toward 2.
    omega.x += (target.x - friction * omega.x) * k * dt;
    omega.y += (target.y - friction * omega.y) * k * dt;
    omega.z += (target.z - friction * omega.z) * k * dt;
    const float m = std::sqrt(omega.x * omega.x + omega.y * omega.y + omega.z * omega.z);
    // A near-zero or NaN speed returns 0 with step_rotation zeroed.
    if (!(m >= 1e-8f)) {
        step_rotation = {};
        return 0;
    }
    const float a = dt * m;
    const float s = std::sin(a / 2) / m;
    // The quaternion of a turn by angle a about omega's axis; a is returned as the step's angle.
    step_rotation = {std::cos(a / 2), omega.x * s, omega.y * s, omega.z * s};
    return a;
}

bool step_lever(lever_inertia& lever, float target, float dt) {
    // A lever with a mass of zero or less keeps its velocity but still steps by it.
    if (lever.mass > 0) lever.velocity += (1 / lever.mass) * (target - lever.friction * lever.velocity) * dt;
    lever.step = dt * lever.velocity;
    // True while the lever's speed is still above 1e-4.
    return std::abs(lever.velocity) > 1e-4f;
}

void apply_inertia_settings() {
    const auto& s = global_settings.inertia;
    for (spin_inertia* r : {&head_spin_inertia, &observer_spin_inertia}) {
        r->mass = s.trackball_mass;
        r->friction = s.trackball_friction;
    }
    for (lever_inertia* r : {&space_zoom_lever, &plnt_zoom_lever}) {
        r->mass = s.zoom_lever_mass;
        r->friction = s.zoom_lever_friction;
    }
    for (lever_inertia* r : {&plnt_azimuth_lever, &plnt_altitude_lever}) {
        r->mass = s.plnt_trackball_mass;
        r->friction = s.plnt_trackball_friction;
    }
}

void set_spin_velocity(spin_inertia& record, const vector3<float>& omega) {
    // Written under the scene lock, unlike the stick rates.
    const std::lock_guard lock(scene_lock());
    record.omega = omega;
}

void set_lever_velocity(lever_inertia& record, float velocity) {
    const std::lock_guard lock(scene_lock());
    record.velocity = velocity;
}

// Zeroes every target, so each record's velocity decays through friction.
void clear_stick_rates() {
    store(stick_rates.observer_spin, {});
    store(stick_rates.head_spin, {});
    stick_rates.observer_zoom = 0;
    stick_rates.plnt_azimuth = 0;
    stick_rates.plnt_altitude = 0;
    stick_rates.plnt_zoom = 0;
}

void set_observer_spin_rate(const vector3<float>& rate) {
    store(stick_rates.observer_spin, rate);
}

void set_head_spin_rate(const vector3<float>& rate) {
    store(stick_rates.head_spin, rate);
}

vector3<float> observer_spin_rate() {
    return load(stick_rates.observer_spin);
}

vector3<float> head_spin_rate() {
    return load(stick_rates.head_spin);
}
