/*
 * Keeps one file-scope player, guarded by a recursive mutex, which every public call locks before
 * it touches the player; the _locked helpers expect that lock already held. video_open_in opens a
 * renderer through video_player_calls before locking and swaps it in only once it has opened, so a
 * failed open leaves the old video in place. Painting goes paint_window → draw_video_frame →
 * draw_video_picture and pulls the latest picture from the renderer on each pass. The transport
 * calls pause and seek the renderer under the lock, then set the playing atomic outside it. The
 * pause call on a controller also sends the position to display machines.
 */
#include "display/video_player.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "display/video_picture.h"
#include "formats/command_ids.h"
#include "formats/file_open.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "platform/gl_context.h"
#include "script/command_records.h"
#include "script/selection.h"

namespace {

struct video_player {
    std::recursive_mutex lock;
    std::unique_ptr<kvl_video> renderer;
    // Holds one of the video_state values; VIDEO_NONE means no renderer is held.
    int state = VIDEO_NONE;
    // The renderer's stop position, taken at open, which serves as the upper bound of every seek.
    int64_t stop_position = 0;
    video_rect rect;
    video_picture picture;           // the last one taken from the renderer
    window_handle window = nullptr;  // the one the renderer invalidates
    int video_width = 0, video_height = 0;
    // When set, draw_video_frame refits the rectangle to the client size on every paint.
    bool fills_client = false;  // opened in the main window's client area: follows its size
};

video_player player;
// Play was asked and neither a pause, a seek, a stop, the end nor a release came since.
// playing and fading: written by the video commands on the timer or main thread, read by the frame; atomics.
std::atomic<bool> playing{false};
// Set by video_open and video_play; nothing in this file sets it false.
std::atomic<bool> fading{false};

// Keeps video_width, video_height and rect. While the state is VIDEO_NONE, draw_video_frame passes
// an empty rectangle, so the window shows black.
void release_locked() {
    player.renderer.reset();
    player.state = VIDEO_NONE;
    player.stop_position = 0;
    player.picture = {};
    player.window = nullptr;
    player.fills_client = false;
}

// Pauses unless paused; false when the pause fails.
bool pause_locked() {
    if (player.state == VIDEO_PAUSED) return true;
    // This dereferences the renderer, so callers must check it first, as seek_locked does.
    if (!player.renderer->pause()) return false;
    player.state = VIDEO_PAUSED;
    return true;
}

// A position from a peer or a stick lands inside the media.
void seek_locked(int64_t position) {
    if (!player.renderer || !pause_locked()) return;
    // A seek runs only after a successful pause, so the video ends up paused at the new place. The
    // position is clamped into [0, max(stop_position, 0)]; with a stop of 500, a request of 700
    // becomes 500 and -5 becomes 0.
    player.renderer->seek(std::clamp<int64_t>(position, 0, std::max<int64_t>(player.stop_position, 0)));
}

void paint_window(window_handle window) {
    // Returns quietly without a window, without a context, or when the context cannot be made
    // current. The client size comes from the shared window_size.
    if (!window || !main_gl_context || !make_gl_current(window, main_gl_context)) return;
    draw_video_frame(window, window_size.width, window_size.height);
    swap_gl_buffers(window);
    release_gl_current();
}

bool full_screen_area(window_handle window, int width, int height) {
    // A stand-alone machine goes by the full-screen mode. Other roles compare the size with the
    // window's monitor or, failing that, with the first monitor.
    if (current_machine_role() == machine_role::stand_alone) return get_mode(FULL_SCREEN) != 0;
    const auto same_size = [&](const window_rect& r) { return r.width() == width && r.height() == height; };
    const std::vector<window_rect> monitors = monitor_rects();
    return same_size(monitor_rect(window)) || (!monitors.empty() && same_size(monitors.front()));
}

}  // namespace

video_rect fit_video_rect(int video_width, int video_height, int left, int top, int width, int height) {
    video_rect r;
    // Degenerate sizes give a 0 × 0 rectangle at (left, top), which draws as black.
    if (video_width <= 0 || video_height <= 0 || width <= 0 || height <= 0) return {0, 0, left, top};
    const float aspect = float(video_height) / float(video_width);
    // Compares height-over-width ratios. For example, video 1920 × 1080 (0.5625) in a 1000 × 1000
    // area is wider, so width becomes 1000 and height 562; centring then gives left 0 and top 219.
    if (aspect > float(height) / float(width)) {
        r.height = height;
        r.width = int(float(height) / aspect);
    } else {
        r.width = width;
        r.height = int(float(width) * float(video_height) / float(video_width));
    }
    r.left = left + (width - r.width) / 2;
    r.top = top + (height - r.height) / 2;
    return r;
}

std::unique_ptr<kvl_video> open_regular_video_file(const std::string& path, window_handle window, bool notify,
                                                   std::string& error) {
    FILE* file = open_named_file(path, MEDIA_FILE, error);
    return file ? open_video_file(file, path, window, notify, error) : nullptr;
}

bool video_open_in(const std::string& path, window_handle window, int left, int top, int width, int height,
                   bool notify, std::string& error, bool needs_picture) {
    // The new file is opened beside the one shown, which stays until the new one is known to play.
    error = "no file path";
    std::unique_ptr<kvl_video> renderer =
        path.empty() ? nullptr : video_player_calls.open_file(path, window, notify, error);
    if (!renderer) return false;
    int video_width = 0, video_height = 0;
    // Without needs_picture, a file with no native size is still accepted at 0 × 0, and its
    // rectangle stays empty.
    if (!renderer->native_size(video_width, video_height) && needs_picture) {
        error = "it holds no picture; a sound file is described as Audio";
        return false;
    }
    error.clear();
    // The lock is taken only after the open has succeeded, so the old video is released only once
    // the new one is ready.
    const std::lock_guard guard(player.lock);
    release_locked();
    player.video_width = video_width;
    player.video_height = video_height;
    player.rect = fit_video_rect(video_width, video_height, left, top, width, height);
    player.stop_position = renderer->stop_position();
    player.renderer = std::move(renderer);
    player.window = window;
    player.state = VIDEO_LOADED;
    return true;
}

int current_video_state() {
    const std::lock_guard guard(player.lock);
    return player.state;
}

video_rect current_video_rect() {
    const std::lock_guard guard(player.lock);
    return player.rect;
}

int64_t video_stop_position() {
    const std::lock_guard guard(player.lock);
    return player.stop_position;
}

void draw_video_frame(window_handle window, int client_width, int client_height) {
    const std::lock_guard guard(player.lock);
    if (player.renderer) {
        // A different non-null window rebinds the renderer's invalidations to that window.
        if (window && window != player.window) {
            player.renderer->set_window(window);
            player.window = window;
        }
        if (player.fills_client)
            player.rect =
                fit_video_rect(player.video_width, player.video_height, 0, 0, client_width, client_height);
        // Overwrites the stored picture. Without a renderer the stored picture stays as it is, and
        // release_locked has already emptied it.
        player.renderer->take_picture(player.picture);
    }
    draw_video_picture(player.picture, player.state == VIDEO_NONE ? video_rect{} : player.rect, client_width,
                       client_height);
}

bool video_open(const std::string& path, int flags, int, std::string& error, bool needs_picture) {
    // Every value of the renderer setting gives the one renderer there is.
    if (current_machine_role() == machine_role::display_machine && !stays_inside_directory(path)) {
        error = "a file from the controller must lie inside the program's directory";
        return false;
    }
    // Before the window exists the client has no size yet: the first paint fits the picture.
    const window_handle window = main_window.load();
    const int width = window_size.width, height = window_size.height;
    // A non-zero flags value asks the renderer to notify.
    if (!video_open_in(path, window, 0, 0, width, height, flags != 0, error, needs_picture)) return false;
    {
        const std::lock_guard guard(player.lock);
        // Set after video_open_in, because that call's release_locked clears the flag.
        player.fills_client = true;
    }
    fading = true;
    playing = false;
    if (window && full_screen_area(window, width, height)) {
        const window_rect area = get_window_rect(window);
        raise_window(window);
        // Raises the window and puts the cursor at (left, top + height) of the window's rectangle.
        warp_cursor(area.left, area.top + area.height());
    }
    return true;
}

void video_release() {
    const std::lock_guard guard(player.lock);
    release_locked();
}

bool video_exists() {
    const std::lock_guard guard(player.lock);
    return player.state != VIDEO_NONE;
}

void video_repaint(window_handle window) {
    paint_window(window);
}

void video_display_changed() {}

bool video_get_event(int& event_code) {
    const std::lock_guard guard(player.lock);
    // False when no renderer is open.
    return player.renderer && player.renderer->get_event(event_code);
}

void clear_video_playing() {
    playing = false;
}

void video_seek(int64_t position) {
    const std::lock_guard guard(player.lock);
    seek_locked(position);
}

void video_play() {
    fading = true;
    {
        const std::lock_guard guard(player.lock);
        // Only a paused or loaded video is started, and the state changes only when run succeeds;
        // a running video is left as it is.
        if ((player.state == VIDEO_PAUSED || player.state == VIDEO_LOADED) && player.renderer->run())
            player.state = VIDEO_RUNNING;
    }
    playing = true;
}

void video_stop() {
    {
        const std::lock_guard guard(player.lock);
        // Seeking to 0 also pauses, through seek_locked.
        seek_locked(0);
    }
    playing = false;
}

void video_rewind() {
    {
        const std::lock_guard guard(player.lock);
        // Seeks to stop_position, which seek_locked clamps, and leaves the video paused there.
        seek_locked(player.stop_position);
    }
    playing = false;
}

bool video_playing() {
    return playing;
}

bool video_fading() {
    return fading;
}

int64_t video_position() {
    const std::lock_guard guard(player.lock);
    return player.renderer ? player.renderer->position() : 0;
}

int64_t video_duration() {
    return video_stop_position();
}

void video_pause_and_sync() {
    int64_t position = 0;
    {
        const std::lock_guard guard(player.lock);
        // Pauses a running video. A controller then re-seeks to its own current position, so that
        // it rests on the same frame it sends to the display machines. Without a renderer, the
        // position sent is 0.
        if (player.state == VIDEO_RUNNING && player.renderer->pause()) player.state = VIDEO_PAUSED;
        if (current_machine_role() == machine_role::controller && player.renderer) {
            position = player.renderer->position();
            seek_locked(position);
        }
    }
    playing = false;
    if (current_machine_role() != machine_role::controller) return;
    // The display machines pause and seek to exactly this frame.
    send_command_record<int64_t>(COMMAND_VIDEO_SEEK, position);
    update_selection_flags();
}
