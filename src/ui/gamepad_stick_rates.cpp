/*
 * Turns the stick positions of the normal and sequence sub-modes into target rates stored in
 * stick_rates. In space these are the observer's spin and zoom; in the planetarium they are the
 * azimuth, altitude and zoom. Scene values such as the speed factor, the target's size and the sky
 * radius are read under the scene lock, but the rates themselves are stored without it.
 */
#include <mutex>

#include "core/kvl_object.h"
#include "display/window_buttons.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/navigation.h"
#include "script/object_table.h"
#include "script/view_params.h"
#include "ui/gamepad_handlers.h"
#include "ui/inertia.h"

namespace {

struct stick_turn {
    float tx = 0, ty = 0, roll = 0, zoom = 0;
};

// L2 turns the turn stick into a roll and holds the zoom, R2 holds the zoom; the zoom window
// buttons push the zoom stick.
stick_turn read_turn(const gamepad_state& state) {
    // The zoom's sign is flipped: a positive rz gives a negative zoom rate.
    stick_turn t{stick(state.axes[axis_x]), stick(state.axes[axis_y]), 0, -stick(state.axes[axis_rz])};
    if (state.buttons[btn_l2].down) {
        t = {0, 0, stick(state.axes[axis_x]), 0};
    } else if (state.buttons[btn_r2].down) {
        t.zoom = 0;
    }
    // The zoom window buttons override both the stick and the L2/R2 hold.
    const int held = held_window_button;
    if (held == BUTTON_ZOOM_IN) t.zoom = 1;
    if (held == BUTTON_ZOOM_OUT) t.zoom = -1;
    return t;
}

void set_space_rates(const stick_turn& t, float g) {
    const float f = apparent_size_factor();
    const float h = 5 * g * f;
    // f is below 0.2 only when the target's apparent size is more than five times the reach.
    if (f >= 0.2f) {
        set_observer_spin_rate({-0.5f * h * t.ty, -0.5f * h * t.tx, 2.5f * g * t.roll});
    } else {
        // Close to a target that fills the view the stick orbits it; the roll is dropped.
        set_observer_spin_rate({0.5f * h * t.ty, 0, -2.5f * g * t.tx});
    }
    stick_rates.observer_zoom = 10 * g * t.zoom;
}

void set_planetarium_rates(const stick_turn& t, float g) {
    float k = 0;
    {
        const std::lock_guard lock(scene_lock());
        // A sky radius of zero or less leaves k at 0, and the planetarium does not turn. For
        // example, g 1, far_z 1000 and radius 400 give k = 200 * 1000 / 400 / 500 = 1.
        if (planetarium_sky_radius > 0)
            k = 200 * g * global_settings.configuration.far_z / planetarium_sky_radius / 500;
    }
    stick_rates.plnt_azimuth = t.tx * k;
    stick_rates.plnt_altitude = -t.ty * k;
    stick_rates.plnt_zoom = 10 * g * t.zoom;
}

}  // namespace

float speed_gain() {
    const std::lock_guard lock(scene_lock());
    return global_settings.performance.speed * speed_factor * 0.7f;
}

float apparent_size_factor() {
    const std::lock_guard lock(scene_lock());
    const kvl_object target = current_target_object();
    if (target.kind != OBJECT_PLANET && target.kind != OBJECT_SATELLITE) return 1;
    const double scale = current_scale();
    // A scale of zero, a negative scale or NaN counts as full size.
    if (!(scale > 0)) return 1;
    const double a = object_radius(target) * view_scale_numerator() / scale;
    const double reach = global_settings.configuration.object_distance;
    // For example, a = 4 with reach 1 gives 0.25.
    return a > reach ? float(reach / a) : 1.0f;
}

void set_navigation_stick_rates(const gamepad_state& state) {
    const stick_turn t = read_turn(state);
    const float g = speed_gain();
    if (get_mode(MODE_MAIN) == MODE_MAIN_SPACE) return set_space_rates(t, g);
    set_planetarium_rates(t, g);
}
