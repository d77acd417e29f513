#pragma once
// The frame pipeline: the draw window of the current display mode, each scene rendering its view
// for its own eye, frustum and colour mask, straight into its window or through its frame buffer
// and a composite, then the buttons, screen overlays and read-outs. Main thread, context current.
#include "display/display_layout.h"
#include "display/layout_mapping.h"
#include "gfx/kvl_draw_struct.h"
#include "guides/view_pixel_scale.h"
#include "platform/window.h"

struct frame_parameters;

// The seven draw windows built from the settings (no GL call).
void setup_windows_and_scenes(bool network_mode);
// The draw window's layout area (layout coordinates).
window_rect draw_window_rect(int draw_window);
// The client size stored and the draw window laid out anew.
void resize_draw_window(int draw_window, int width, int height);
int draw_window_scene_count(int draw_window);
// One scene of a draw window at window size.
void render_scene(int draw_window, int scene, const frame_parameters* frame);
// One scene; with a mapping onto an output of the mapping's size, else into its pixel rectangles.
void render_layout_scene(kvl_scene& scene, const frame_parameters* frame, const layout_mapping* mapping);
// The scene's view (or cube faces) into a rectangle of the bound target, with its colour mask.
void render_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view, float aspect_factor);
void render_perspective_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view,
                             float aspect_factor);
// One view from its context: the world, the sub-mode overlay, the title page, the menus, the
// Window subtitles with the logo and credits, the blackout.
void draw_view(const kvl_draw_struct& draw, bool clear, bool with_menus);
// Every scene of the draw window mapped onto a width x height output (captures, frame output).
void draw_window_scenes_sized(int draw_window, int width, int height, const frame_parameters* frame);
// A stand-alone frame: the current draw window's scenes, then its buttons, overlays and read-outs.
void draw_frame_contents(const frame_parameters* frame);
// The buttons of the scene's windows, inside a pixel projection of the draw window.
void draw_scene_buttons(int draw_window, int scene);
// "W x H" over a darkened client area while the window is sized.
void draw_size_readout(int width, int height);
// Scene frame buffers for the scenes that need one, and the windows' blend maps.
void init_draw_window_framebuffers();

// The model-view of a view: the world turned into eye axes, in GL units about the eye position
// (column-major, for glLoadMatrixd).
void view_modelview(const kvl_draw_struct& draw, double out[16]);
// The camera's model-view and the near projection loaded, then the world of the main mode and its
// head-up items.
void draw_world(const kvl_draw_struct& draw);
// The context of the draw window's first normal-camera scene that has drawn a view.
const kvl_draw_struct& scene_view_context(int draw_window);
// The context of a scene; null past the last.
const kvl_draw_struct* scene_view(int draw_window, int scene);
