#pragma once
// What the rest of the system calls of the display layouts, output and media.
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/media_file_info.h"
#include "gfx/image.h"
#include "platform/window.h"

// Draw windows are numbered by display mode.
constexpr int DRAW_WINDOW_COUNT = 7;

// The scene model's state of one frame (time, modes, camera), handed to the drawing services.
struct frame_parameters;
struct dome_master_config;
struct dome_projector_config;

// The default dome-master and projector records replaced.
void set_dome_master_config(const dome_master_config& config);
void set_dome_projector_config(const dome_projector_config& config);
// Window configuration: draw window 0's scenes read from the file; false when there is no file
// name or it cannot be opened.
struct kvl_draw_window;
struct kvl_scene;
struct kvl_window;
struct int_rect;
bool read_window_config_file(const std::string& file_name, kvl_draw_window& draw_window, bool network_mode);
// A window's blend map loaded into its texture (0 when it does not read).
void load_blend_map(kvl_window& window);
// Dome and cube-face set-up of a scene (no GL call).
void init_dome_master(kvl_scene& scene);
void init_cube_faces(kvl_scene& scene);
// The dome-master and equirectangular views of a scene into a rectangle of the bound target.
void render_dome_master_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view);
void render_equirectangular_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view);
// A distorted window: the texture drawn through its warp mesh into the current viewport; the blend
// map multiplied over the window.
void draw_warped_texture(const kvl_window& window, unsigned texture);
void apply_blend_map(const kvl_window& window);
// The frame-output status over the stand-alone frame while frames are recorded.
void draw_frame_output_status();
bool recording_active();
// Renders and saves the next frame of the recording; true after its last frame.
bool output_sequence_frame();
bool video_exists();
void video_repaint(window_handle window);
void video_display_changed();
// Takes one pending event of the video graph without waiting.
bool video_get_event(int& event_code);
void clear_video_playing();
void video_release();
// The dome-master buffer.
void init_dome_master_buffer();
// Media: a media item shown or played, a media description opened by name.
void show_media_item(const media_file_info& item);
void open_media_file(const std::string& name);
// Main thread: the video opened in the main window at its size, the fading flag set and the playing
// flag cleared; false when it does not open.
bool video_open(const std::string& path, int flags, int renderer);
bool video_busy();
// Main thread: the window's borders and the video painted once.
void video_paint();
void video_seek(int64_t position);
// Main thread: every scene's eye position from the eye distance, and the dome meshes rebuilt.
void update_eye_positions();
void set_output_frames_params(const std::vector<std::string>& items);
// A sequence's frame-output step: frames first to last recorded along the transition between the
// two states.
struct kvl_state_object;
void start_frame_output(int first, int last, const kvl_state_object& from, const kvl_state_object& to);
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
// Main thread, context current: the dome-master and equirectangular views as RGB images.
void capture_dome_master(image& im);
void capture_equirectangular(image& im);
// The media item that a menu line names: the media definition at `path` read for the language, its
// menu title in `menu_title`; nothing (or an exception) when it cannot be read.
std::optional<media_file_info> make_media_menu_item(const std::string& path, const std::string& lang_id,
                                                    std::string& menu_title);
