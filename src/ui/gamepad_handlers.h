#pragma once
// The handlers of the sub-modes, one per sub-mode, run by the input tick with the fresh gamepad
// state: button presses become command sets, mode and sub-mode changes, the sticks target rates of
// the navigation step or direct commands. Each returns true when the tick must ask for a redraw.
// Timer thread only.
#include <cstdint>

#include "ui/gamepad_state.h"

bool gamepad_buttons_normal(const gamepad_state& state);
// Shared by the normal and the sequence sub-modes.
bool gamepad_buttons_common(const gamepad_state& state);
bool gamepad_buttons_setting(const gamepad_state& state);
bool gamepad_buttons_sequence(const gamepad_state& state);
bool gamepad_buttons_image(const gamepad_state& state);
bool gamepad_buttons_video(const gamepad_state& state);
bool gamepad_buttons_chart(const gamepad_state& state);
bool gamepad_buttons_pointer(const gamepad_state& state);
// The handler of sub-mode `submode`: the normal one for any value without a handler of its own.
bool run_submode_handler(int submode, const gamepad_state& state);

inline bool pressed(const gamepad_button& button) {
    return button.down && button.changed;
}
// The stick as a fraction, at most 1000/1001 in magnitude.
inline float stick(const gamepad_axis& axis) {
    return float(axis.value) / float(axis.max + 1);
}

// The time stepping of the L1 and R1 buttons and the time window buttons: a held direction steps at
// once, waits InputPause, then steps on every tick.
struct time_repeat_state {
    int last_direction = 0;
    int counter = 0;  // milliseconds of ticks the direction has been held
};
extern time_repeat_state time_repeat;
// -1, 0 or 1 for this tick; true when it stepped.
bool step_time_repeat(int direction);

// The user's speed g: the settings' Speed times the speed factor the commands change, times 0.7.
float speed_gain();
// The stick rates of the normal and sequence sub-modes for the main mode.
void set_navigation_stick_rates(const gamepad_state& state);
// How much smaller a target that fills the view turns: 1 unless the target is a planet or a satellite
// bigger than the view's reach.
float apparent_size_factor();

// Where an L1 or R1 press or a fresh Z-stick move seeks the video: -1 for no seek. Positions and
// the duration in the player's units.
int64_t video_seek_position(const gamepad_state& state, int64_t position, int64_t duration);
