#include "app/frame.h"

#include <mutex>

#include "app/main_window.h"
#include "display/retained_frame.h"
#include "display/scene_rendering.h"
#include "display/screen_capture.h"
#include "display/video_player.h"
#include "display/window_frame.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/frame_stats.h"
#include "gfx/gl_context_setup.h"
#include "gfx/gl_window_helpers.h"
#include "platform/gl_context.h"
#include "platform/timer.h"
#include "platform/window_ui.h"
#include "scene/scene_state.h"
#include "script/switches.h"

namespace {

bool paint_first_frame = true;
bool network_first_frame = true;

// The gap since the end of the previous frame; the first frame of a routine has none.
void record_frame_gap(bool& first_frame) {
    if (first_frame) {
        frame_gap_stats.tick = tick_count_ms();
        first_frame = false;
    }
    frame_gap_stats.record(tick_count_ms() - frame_gap_stats.tick);
}

// Without a context nothing is drawn: the user has been told, and GL calls would find no functions.
template <typename Draw>
void draw_with_context(Draw draw, bool with_ui = false) {
    if (!main_gl_context || !make_gl_current(main_window, main_gl_context)) return;
    {
        std::lock_guard guard(scene_lock());
        draw();
        capture_drawn_frame(window_size.width, window_size.height);
        if (with_ui) draw_window_ui(main_window);
    }
    swap_gl_buffers(main_window);
    release_gl_current();
}

// The menus and dialogs alone changed: the view as it was, with them over it. False when no view
// was kept, so that the frame is drawn whole.
bool repaint_ui_only() {
    if (!main_gl_context || !make_gl_current(main_window, main_gl_context)) return false;
    bool shown = false;
    {
        std::lock_guard guard(scene_lock());
        shown = show_retained_frame();
        if (shown) draw_window_ui(main_window);
    }
    if (shown) swap_gl_buffers(main_window);
    release_gl_current();
    return shown;
}

// The movie in place of the view; the menu bar and the dialogs stay over it and in use.
bool showing_video(bool with_ui) {
    if (get_mode(MODE_SUBMODE) != SUBMODE_VIDEO) return false;
    draw_with_context([] { draw_video_frame(main_window, window_size.width, window_size.height); }, with_ui);
    return true;
}

void finish_frame() {
    render_time_stats.record(tick_count_ms() - render_time_stats.tick);
    render_in_progress = false;
}

}  // namespace

void reset_first_frames() {
    paint_first_frame = true;
    network_first_frame = true;
}

void render_frame_on_paint() {
    if (showing_video(true)) return;
    if (take_ui_only_repaint() && window_ui_open() && repaint_ui_only()) return;
    record_frame_gap(paint_first_frame);
    render_time_stats.tick = tick_count_ms();
    const frame_parameters* frame = update_scene_state();
    render_in_progress = true;
    draw_with_context([frame] { draw_frame_contents(frame); }, true);
    finish_frame();
    frame_gap_stats.tick = tick_count_ms();
}

void render_frame() {
    if (showing_video(false)) return;
    record_frame_gap(network_first_frame);
    render_in_progress = true;
    render_time_stats.tick = tick_count_ms();
    const frame_parameters* frame = update_scene_state();
    draw_with_context([frame] { draw_current_window_frame(frame); });
    finish_frame();
    if (is_switch_on(SWITCH_DEBUG_DISP)) append_frame_timing_log(render_time_stats, frame_gap_stats);
    frame_gap_stats.tick = tick_count_ms();
}
