#include "script/int_commands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "core/current_time.h"
#include "core/time_step.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/countdown.h"
#include "script/language_texts.h"
#include "script/redraw.h"
#include "script/submodes.h"
#include "script/time_commands.h"
#include "script/view_params.h"

namespace {

constexpr int THEME_COUNTDOWN_STEPS = 30;
const float BRIGHTER = std::pow(10.0f, 0.2f);
const float DARKER = std::pow(10.0f, -0.2f);

// Timer ticks in `seconds`; a duration from the settings that is negative or not finite counts none.
int ticks_in(float seconds) {
    const double ticks = std::floor(1000.0 / global_settings.joystick.timer_interval * seconds);
    if (!(ticks >= 0)) return 0;
    return ticks > INT_MAX ? INT_MAX : int(ticks);
}

void start_countdown(int kind, int steps) {
    exec_command(COMMAND_SET_ANIMATION_KIND, kind);
    exec_command(COMMAND_SET_COUNTDOWN_TOTAL, steps);
    const std::lock_guard lock(scene_lock());
    countdown.ticks_per_step = 1;
}

// The factor of a change keyword; false for another value, which does nothing.
bool change_factor(int change, float up, float down, float& factor) {
    switch (change) {
    case CHANGE_UP:
        factor = up;
        return true;
    case CHANGE_DOWN:
        factor = down;
        return true;
    default:
        return false;
    }
}

// The float command `id` with the current value changed, within low..high; DEFAULT sets 1.
void issue_change(int id, int change, float current, float up, float down, float low = 0,
                  float high = INFINITY) {
    if (change == CHANGE_DEFAULT) return exec_command(id, 1.0f);
    float factor = 1;
    if (change_factor(change, up, down, factor)) exec_command(id, std::clamp(current * factor, low, high));
}

// The Milky Way or H-alpha factor of the current MILKYWAY value; 0 for a value without one, which
// the float command then ignores.
float current_milkyway_entry(const float (&entries)[2]) {
    const int mode = get_mode(MILKYWAY);
    const std::lock_guard lock(scene_lock());
    return mode == 1 || mode == 2 ? entries[mode - 1] : 0.0f;
}

}  // namespace

void start_animation_command(const int& kind) {
    switch (kind) {
    case ANIMATION_CREDITS:
        return start_countdown(kind, ticks_in(global_settings.credit_roll.duration));
    case ANIMATION_TITLE:
        return start_countdown(kind, ticks_in(global_settings.title.title_duration));
    case ANIMATION_THEME:
        return start_countdown(kind, THEME_COUNTDOWN_STEPS);
    default:
        return;
    }
}

void set_title_page_command(const int& page) {
    const std::lock_guard lock(scene_lock());
    title_page = uint8_t(page);
}

void advance_time_step_command(const int& steps) {
    if (time_held_by_transition()) return;
    set_time_jd_command(advance_jd(current_jd(), steps, get_mode(TIME_STEP)));
}

// The star factor runs the other way: brighter stars are a smaller factor.
void change_star_brightness_command(const int& change) {
    float current;
    {
        const std::lock_guard lock(scene_lock());
        current = star_brightness_factor;
    }
    issue_change(COMMAND_SET_STAR_BRIGHTNESS_FACTOR, change, current, DARKER, BRIGHTER);
}

void change_milkyway_brightness_command(const int& change) {
    issue_change(COMMAND_SET_MW_BRIGHTNESS, change, current_milkyway_entry(milkyway_brightness), BRIGHTER,
                 DARKER);
}

void change_halpha_brightness_command(const int& change) {
    issue_change(COMMAND_SET_HALPHA_BRIGHTNESS, change, current_milkyway_entry(halpha_brightness_factor),
                 BRIGHTER, DARKER);
}

void change_speed_command(const int& change) {
    float current;
    {
        const std::lock_guard lock(scene_lock());
        current = speed_factor;
    }
    // The speed factor takes 0.1 to 10: a step past either end stops there.
    issue_change(COMMAND_SET_SPEED_FACTOR, change, current, 1.2f, float(0.8333333333333334), 0.1f, 10.0f);
}

// Only the three charts are stored: a fourth kind would draw nothing and lock every later chart out.
void open_3d_chart_command(const int& kind) {
    if (kind < 0 || kind > 2) return;
    set_chart_kind(uint8_t(kind));
    enter_submode(SUBMODE_3D_CHART);
}

void set_animation_kind_command(const int& kind) {
    set_progress_display(kind);
}

void set_countdown_total_command(const int& total) {
    set_progress_steps(total < 0 ? 0 : total);
}

void countdown_step_command(const int& remaining) {
    {
        const std::lock_guard lock(scene_lock());
        countdown.remaining = remaining;
        countdown.kind = 0;
    }
    if (current_machine_role() != machine_role::display_machine) request_redraw();
}

void register_int_commands() {
    set_command_handler<int>(COMMAND_START_ANIMATION, start_animation_command);
    set_command_handler<int>(COMMAND_SET_TITLE_PAGE, set_title_page_command);
    set_command_handler<int>(COMMAND_ADVANCE_TIME_STEP, advance_time_step_command);
    set_command_handler<int>(COMMAND_CHANGE_STAR_BRIGHTNESS, change_star_brightness_command);
    set_command_handler<int>(COMMAND_CHANGE_MW_BRIGHTNESS, change_milkyway_brightness_command);
    set_command_handler<int>(COMMAND_CHANGE_HALPHA_BRIGHTNESS, change_halpha_brightness_command);
    set_command_handler<int>(COMMAND_CHANGE_SPEED, change_speed_command);
    set_command_handler<int>(COMMAND_OPEN_3D_CHART, open_3d_chart_command);
    set_command_handler<int>(COMMAND_LOAD_TEXT_FILES, load_language_texts_command);
    set_command_handler<int>(COMMAND_SET_ANIMATION_KIND, set_animation_kind_command);
    set_command_handler<int>(COMMAND_SET_COUNTDOWN_TOTAL, set_countdown_total_command);
    set_command_handler<int>(COMMAND_COUNTDOWN_STEP, countdown_step_command);
}
