/*
 * Gamepad handler of the video sub-mode. CRS leaves and CIR toggles play and pause. While the
 * video is not playing, L2 stops it, R2 rewinds it, and L1, R1 and the Z stick seek.
 */
#include <algorithm>

#include "display/video_player.h"
#include "formats/command_ids.h"
#include "script/command.h"
#include "script/exec_calls.h"
#include "script/submodes.h"
#include "ui/gamepad_handlers.h"

int64_t video_seek_position(const gamepad_state& state, int64_t position, int64_t duration) {
    int64_t d = 0;
    if (pressed(state.buttons[btn_r1]))
        d = duration / 10;
    else if (pressed(state.buttons[btn_l1]))
        d = -duration / 10;
    const gamepad_axis& z = state.axes[axis_z];
    // A fresh Z push replaces the L1/R1 step with a fiftieth of the duration. For example, with
    // duration 5000 and position 4950, R1 gives 5450, which is clamped to 5000.
    if (z.value != 0 && z.changed) d = z.value > 0 ? duration / 50 : -duration / 50;
    if (d == 0) return -1;
    return std::min(std::max<int64_t>(position + d, 0), duration);
}

// Only leaving asks for a redraw: the player paints the picture itself.
bool gamepad_buttons_video(const gamepad_state& state) {
    if (pressed(state.buttons[btn_crs])) {
        leave_sub_mode();
        return true;
    }
    if (pressed(state.buttons[btn_cir])) {
        if (video_playing())
            video_pause_and_sync();
        else
            exec_command_no_param(COMMAND_VIDEO_PLAY);
    }
    // While the video plays, stop, rewind and seek are all ignored.
    if (video_playing()) return false;
    if (state.buttons[btn_l2].down)
        exec_command_no_param(COMMAND_VIDEO_STOP);
    else if (state.buttons[btn_r2].down)
        exec_command_no_param(COMMAND_VIDEO_REWIND);
    if (!video_exists()) return false;
    const int64_t target = video_seek_position(state, video_position(), video_duration());
    if (target >= 0) exec_command(COMMAND_VIDEO_SEEK, target);
    // Returns false even after a seek.
    return false;
}
