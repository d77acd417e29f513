#pragma once
// The single-scene form of the display layout: every draw window holds one scene that fills it,
// seen through the settings' default local camera. Per scene and frame the view's drawing context
// and draw list are built, then the world is drawn. Main thread, context current.
#include "gfx/kvl_draw_struct.h"
#include "platform/window.h"

struct frame_parameters;

// Every draw window gets its one scene, sized as the settings' window area.
void setup_windows_and_scenes(bool network_mode);
// The layout's area: the settings' window area.
window_rect draw_window_rect(int draw_window);
void resize_draw_window(int draw_window, int width, int height);
// 1 for every draw window.
int draw_window_scene_count(int draw_window);
// The scene's view: its drawing context for the frame, its draw list in the space view, then the
// world under the scene lock.
void render_scene(int draw_window, int scene, const frame_parameters* frame);
// A stand-alone frame: the current draw window's scenes, then its buttons and overlays.
void draw_frame_contents(const frame_parameters* frame);

// The model-view of a view: the world turned into eye axes, in GL units about the eye position
// (column-major, for glLoadMatrixd).
void view_modelview(const kvl_draw_struct& draw, double out[16]);
// The camera's model-view and the near projection loaded, then the world of the main mode, then its
// head-up read-outs.
void draw_world(const kvl_draw_struct& draw);
// The drawing context of the scene's last view.
const kvl_draw_struct& scene_view_context(int draw_window);
