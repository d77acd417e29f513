/*
 * Holds the per-tick steps of the menu fade, the movie fade-in, the real-time clock and the date
 * fade. Each step reads shared state, computes the next value and issues it as a command instead
 * of storing it. The menu step reads and updates its fade under the scene lock, but issues its
 * command after releasing the lock. The real-time clock's last update lives in two file-local
 * variables, so step_realtime_clock and realtime_clock_due_in_ms agree on the spacing.
 */
#include "ui/timer_animations.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/julian_date.h"
#include "display/video_player.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "script/command.h"
#include "script/switches.h"
#include "script/time_commands.h"
#include "script/view_params.h"

// Counted down by the timer thread, restarted when the date is shown again; atomic.
std::atomic<float> date_fade_timer{0};

namespace {

bool realtime_updated_once = false;
uint32_t last_realtime_update_ms = 0;

}  // namespace

bool step_menu_transition(float dt) {
    float v = 0;
    {
        const std::lock_guard lock(scene_lock());
        // Written as a negation so a NaN rate also counts as stopped.
        if (!(std::abs(menu_fade_rate) > 1e-4f)) return false;
        v = menu_fade_level + menu_fade_rate * dt;
        if (v > 1 || v < 0) {
            v = std::clamp(v, 0.0f, 1.0f);
            // Overshoot ends the fade: level 0.9, rate 2 and dt 0.1 give 1.1, which is clamped to
            // 1 with the rate zeroed.
            menu_fade_rate = 0;
        }
    }
    // Issued outside the lock, since the command may need the scene itself.
    exec_command(COMMAND_SET_MENU_FADE, v);
    return true;
}

bool step_movie_fade(float dt) {
    if (!video_fading() || !(video_fade_level < 1)) return false;
    exec_command(COMMAND_SET_VIDEO_FADE,
                 next_movie_fade(video_fade_level, dt, global_settings.movie.fading_duration));
    return true;
}

float next_movie_fade(float progress, float dt, float duration) {
    // Example: progress 0.5, dt 0.1 and duration 0.5 give 0.7.
    return duration > 0.001f ? std::min(1.0f, progress + dt / duration) : 0.0f;
}

bool step_realtime_clock(uint32_t now_ms) {
    if (!is_switch_on(SWITCH_REALTIME_MODE)) return false;
    // Unsigned subtraction still gives the elapsed time across a wrap of the millisecond clock; an
    // update needs more than 100 ms.
    if (realtime_updated_once && uint32_t(now_ms - last_realtime_update_ms) <= 100) return false;
    realtime_updated_once = true;
    last_realtime_update_ms = now_ms;
    // The timestamp advances even on a display machine, which only skips issuing the command.
    if (current_machine_role() == machine_role::display_machine) return false;
    set_time_jd_command(current_jd_tt());
    return true;
}

int realtime_clock_due_in_ms(uint32_t now_ms) {
    if (!is_switch_on(SWITCH_REALTIME_MODE)) return -1;
    if (!realtime_updated_once) return 0;
    // 101 matches the "more than 100" rule: 40 ms elapsed gives 61.
    return std::max(0, 101 - int(uint32_t(now_ms - last_realtime_update_ms)));
}

bool step_date_fade(float dt) {
    if (!is_switch_on(SWITCH_DATE_DISP) || !is_switch_on(SWITCH_DATE_FADE) || !date_visible) return false;
    const float timer = std::max(0.0f, date_fade_timer - dt);
    date_fade_timer = timer;
    const float fade = global_settings.date.fade_duration;
    // A fade of no duration would divide 0 by 0: the date then just goes out when its time is up.
    float level = 1;
    // Full level until the timer reaches the fade time, then linear; fade 2 with timer 1 gives
    // 0.5.
    if (timer <= fade) level = fade > 0 ? timer / fade : 0;
    exec_command(COMMAND_SET_DATE_FADE, level);
    return true;
}

void show_date_again() {
    // Display time plus fade time, so the fade starts once the display time has run out.
    date_fade_timer = global_settings.date.disp_duration + global_settings.date.fade_duration;
    exec_command(COMMAND_SET_DATE_FADE, 1.0f);
}
