#pragma once
// What the last frame of a whole-program run drew, read under the scene lock from the test's thread.
#include <chrono>
#include <mutex>

#include "app/main_window.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/navigation.h"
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
