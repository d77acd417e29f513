#pragma once
// The head-up read-outs laid over a view after its world, in their fixed order: the information
// window, the frame rate, the date, the Front subtitles, the title, the version and counts, the
// debug lines, the view information, the waiting message and the key help. Each has its display
// switch. Main thread, context current, under the scene lock; the font lock is taken per line.
#include <string>

#include "gfx/kvl_draw_struct.h"

// A dome-master or equirectangular view: its corner overlays go to screen space after compositing.
bool is_composited_view(const kvl_draw_struct& draw);

void draw_fps(const kvl_draw_struct& draw);
void draw_date_time(const kvl_draw_struct& draw);
void draw_app_title(const kvl_draw_struct& draw);
void draw_version_counts(const kvl_draw_struct& draw);
void draw_debug_info(const kvl_draw_struct& draw);
void draw_view_info(const kvl_draw_struct& draw);
void draw_waiting_connection();
// The key list in the middle of the view, on a dark backing as wide as the texts of the language in
// force, made smaller where the view is too small for it; last of the pass, above the sky's labels.
void draw_help_text(const kvl_draw_struct& draw);

// The width of the text in text units, measured under the font lock.
float text_width(const std::string& text);
// Centred at the pen, then one text unit down.
void draw_centered_line(const std::string& text);

// The whole head-up pass of a view, with the projection reset and the model-view selected; while
// frames are recorded the information window is left out.
void draw_head_up_pass(const kvl_draw_struct& draw, bool recording);
// After the world and its head-up pass, for views that are not composited: the Window subtitles,
// the logo and the credits.
void draw_view_overlays(const kvl_draw_struct& draw);
