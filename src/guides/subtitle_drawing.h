#pragma once
// Subtitles on the view: Window captions at the bottom centre and Front captions at the centre of
// the HUD frame (or, for dome-master and equirectangular scenes, Window captions in the pixels of an
// area), and ObjectLabel captions beside their objects in both views. Main thread, context current,
// under the scene lock; each tests SUBTITLES_DISP where its caller does not.
#include "core/kvl_object.h"
#include "gfx/kvl_draw_struct.h"

struct subtitle_window;

void draw_subtitles_camera_fixed(const kvl_draw_struct& draw, const subtitle_window& window);
void draw_front_subtitle_camera_fixed(const kvl_draw_struct& draw, const subtitle_window& window);
// Every displayed window of that type, while SUBTITLES_DISP is on.
void draw_window_subtitles(const kvl_draw_struct& draw);
void draw_front_subtitles(const kvl_draw_struct& draw);
// In an area of width x height pixels, origin at its lower left.
void draw_window_subtitle_screen(const kvl_draw_struct& draw, int width, int height,
                                 const subtitle_window& window);
void draw_window_subtitles_screen(const kvl_draw_struct& draw, int width, int height);

// The draw list's drawer of a kind-21 entry (space view).
void draw_object_subtitle(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
// Planetarium view: every attached subtitle in list order, on the label sphere.
void draw_object_subtitle_planetarium(const kvl_draw_struct& draw);
