#pragma once
// The program's one video player: the open media file, its state, the stop position and where its
// picture lies in the window. Commands 109 to 112 drive it from the main, timer or listener thread,
// under the player's one lock; painting runs on the main thread. A display machine opens no events.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/video.h"
#include "platform/window.h"

enum video_state { VIDEO_NONE = 0, VIDEO_RUNNING = 1, VIDEO_PAUSED = 2, VIDEO_LOADED = 3 };

struct video_rect {
    int width = 0, height = 0, left = 0, top = 0;
    bool operator==(const video_rect&) const = default;
};

// A picture of video_width x video_height fitted into the area keeping its aspect, and centred.
video_rect fit_video_rect(int video_width, int video_height, int left, int top, int width, int height);

// The platform's player reading the very file that the one opener gave (open_named_file,
// MEDIA_FILE): a FIFO, a device or a folder is refused before anything waits on it, and the decoder
// opens no file by name. Null, with `error` saying why, when it does not open or does not play.
std::unique_ptr<kvl_video> open_regular_video_file(const std::string& path, window_handle window, bool notify,
                                                   std::string& error);

// How files open: the platform's player, bound at start-up (app/joints.cpp); a test puts a fake
// decoder in its place with seam_guard (core/seam.h).
struct video_player_services {
    std::unique_ptr<kvl_video> (*open_file)(const std::string& path, window_handle window, bool notify,
                                            std::string& error) = open_regular_video_file;
};
extern video_player_services video_player_calls;

// Opens `path` in the area of `window`, cued on its first picture (LOADED), in place of the file open
// before. False, with the reason in `error` and the file open before still shown, when it does not
// open, or when `needs_picture` is set and it holds no picture.
bool video_open_in(const std::string& path, window_handle window, int left, int top, int width, int height,
                   bool notify, std::string& error, bool needs_picture = false);
int current_video_state();
video_rect current_video_rect();
int64_t video_stop_position();
// Main thread, context current on `window`: black outside the video rectangle and the picture due
// inside it. The player's invalidations go to `window` from now on (a file opened before the window
// existed), and a file opened in the main window's client area is fitted to the client's size now.
void draw_video_frame(window_handle window, int client_width, int client_height);

bool video_exists();
void video_repaint(window_handle window);
void video_display_changed();
// Takes one pending event of the video graph without waiting.
bool video_get_event(int& event_code);
void clear_video_playing();
void video_release();
// Main thread: the video opened in the main window's client area (below the menu bar, the view's),
// the fading flag set and the playing flag cleared; false, with the reason in `error` and the player
// as it was, when it does not open (video_open_in).
bool video_open(const std::string& path, int flags, int renderer, std::string& error,
                bool needs_picture = false);
void video_seek(int64_t position);
// Video transport: play (runs a paused or stopped video), stop (paused at 0), rewind (paused at the
// rewind position).
void video_play();
void video_stop();
void video_rewind();
// The player as the gamepad's video handler reads it: playing, the current position and the stop
// position (the end), both in the player's 100 ns units (0 when closed or unreadable); the pause that
// puts every display machine on the controller's frame; the fade-in that opening a movie starts.
bool video_playing();
int64_t video_position();
int64_t video_duration();
void video_pause_and_sync();
bool video_fading();
