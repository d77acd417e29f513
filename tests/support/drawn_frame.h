#pragma once
// What the last frame of a whole-program run drew, read under the scene lock from the test's thread.
#include <chrono>
#include <cmath>
#include <mutex>

#include "app/main_window.h"
#include "core/body_positions.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/navigation.h"
#include "scene/render_camera_setup.h"
#include "script/object_table.h"
#include "support/program_run.h"

// The main mode of the last frame drawn; -1 before the first.
inline int drawn_main_mode() {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& draw = scene_view_context(current_display_mode());
    return draw.label_modes ? draw.main_mode : -1;
}

// The date of the last frame drawn, which moves on with every frame; the views' contexts outlive a
// run, so a run waits for a date the one before did not leave.
inline double drawn_date() {
    const std::lock_guard lock(scene_lock());
    return scene_view_context(current_display_mode()).julian_date;
}

// False also when the run ended before its first frame.
inline bool first_frame_drawn(double stale_date) {
    return wait_while_running(
        [stale_date] { return main_window.load() != nullptr && drawn_date() != stale_date; },
        std::chrono::seconds(180));
}

// What a preset changes in the frame drawn: its target, its scale or its date.
struct frame_signature {
    int target = -1;
    double scale = 0, date = 0;
    bool operator==(const frame_signature&) const = default;
};

inline frame_signature drawn_signature() {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& draw = scene_view_context(current_display_mode());
    return {draw.target_index, draw.view_scale, draw.julian_date};
}

inline float planetarium_azimuth_now() {
    const std::lock_guard lock(scene_lock());
    return planetarium_azimuth;
}

// Where the target of the last frame drawn lies in its view, in pixels from the view's centre, and
// how large its radius looks.
struct target_in_view {
    int target = -1;
    bool in_front = false;
    double off_centre = 1e9, radius = 0;  // far off until a target is measured
    double half_width = 0, half_height = 0;
    double x = 0, y = 0;          // the centre on the picture, from its top left
    double sun_x = 0, sun_y = 0;  // the Sun's direction on the picture from the target, unit, y up
    double lit_fraction = 0;      // of the disc, (1 + cos phase angle) / 2
};

inline target_in_view drawn_target() {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& draw = scene_view_context(current_display_mode());
    target_in_view seen;
    seen.target = draw.target_index;
    if (seen.target < 0) return seen;
    const vector3<double> centre = draw.target_position;
    seen.in_front = (draw.world_to_eye * centre + draw.eye_translation).z < 0;
    const vector3<float> at = project_to_window(draw, centre);
    const vector3<float> rim =
        project_to_window(draw, centre + draw.camera.right * object_radius(scene_object(seen.target)));
    seen.half_width = draw.viewport.width / 2.0;
    seen.half_height = draw.viewport.height / 2.0;
    seen.off_centre = std::hypot(at.x - (draw.viewport.left + seen.half_width),
                                 at.y - (draw.viewport.top + seen.half_height));
    seen.radius = std::hypot(rim.x - at.x, rim.y - at.y);
    // Window coordinates count y up from the viewport's bottom; the picture's rows count down.
    seen.x = at.x - draw.viewport.left;
    seen.y = draw.viewport.height - (at.y - draw.viewport.top);
    const vector3<float> toward_sun =
        project_to_window(draw, centre + (sun_position - centre).normalized() * 1e-3 *
                                             object_radius(scene_object(seen.target)));
    const double sx = toward_sun.x - at.x, sy = toward_sun.y - at.y, n = std::hypot(sx, sy);
    if (n > 0) {
        seen.sun_x = sx / n;
        seen.sun_y = sy / n;
    }
    const vector3<double> eye = draw.camera.position;
    seen.lit_fraction = (1 + dot((sun_position - centre).normalized(), (eye - centre).normalized())) / 2;
    return seen;
}
