#pragma once
// Small immediate-mode drawings of the on-screen overlays. Main thread, GL context current.
#include <string_view>

enum text_align { ALIGN_LEFT = 1, ALIGN_CENTER = 2, ALIGN_RIGHT = 3 };

// The text with the glyph font at the pen, its centre (ALIGN_CENTER) or its end (ALIGN_RIGHT) at
// the pen; any other value aligns its start. The model-view matrix is kept, then moved one line
// down when `new_line` is set.
void draw_text_aligned(std::string_view text, int align, bool new_line);
// A white outline of the square from (-5, -5) to (5, 5), one pixel wide.
void draw_unit_square();
// A black unit sphere that hides what lies behind it: no lighting, depth test, blending or texture,
// back faces culled.
void prepare_black_sphere();
