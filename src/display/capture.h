#pragma once
// Captures of the view at a chosen size: each renders into its own off-screen target, so the picture
// does not depend on the window. Main thread with the context current, unless said otherwise.
#include <functional>
#include <string>

#include "formats/file_replace.h"
#include "gfx/image.h"

struct frame_parameters;

// Main thread: runs `work` with the program's context current (the caller's when it has one);
// nothing, with a line on stderr, when there is none.
void with_main_context(const std::function<void()>& work);

// A requested side brought into 1 .. the context's largest render-buffer side.
int clamp_capture_side(int side);

// What the window shows in the current display mode, with its screen overlays, at w x h (clamped).
// False, with nothing read and a line on stderr, when the target cannot be made.
bool capture_scene_offscreen(const frame_parameters& frame, image& im, int w, int h);
// The scenes of a draw window at w x h (clamped) without the screen overlays.
bool capture_draw_window(int draw_window, const frame_parameters& frame, image& im, int w, int h);
// capture_dome_master and capture_equirectangular (below) render draw windows 5 and 6 at
// S x S and 2S x S, S = [DomeMaster] CaptureSize.

// The six faces around the camera, aligned as [CaptureCubeMap] Coordinates says, each saved as
// base + "_" + face name + ".png"; `im` is the read-back buffer. The first face that cannot be
// written whole ends the capture, its file and the faces after it left as they were: that file is
// returned (an empty path when all six were saved).
unsaved_file capture_cube_map(const frame_parameters& frame, const std::string& base, image& im, int size,
                              bool draw_menus);
// Face 0..5 of the capture table into the bound target (viewport 0, 0, size, size).
void render_cube_face_image(int face, int size, const frame_parameters& frame, bool draw_menus);
// capture__posx.png ... capture__negz.png at [CaptureCubeMap] CaptureSize.
void capture_cube_map_files(const frame_parameters& frame);
// Shift+C, from any thread: the cube files of the current view, made on the main thread.
void run_cube_map_capture();

// Main thread, context current: the dome-master and equirectangular views as RGB images.
void capture_dome_master(image& im);
void capture_equirectangular(image& im);
