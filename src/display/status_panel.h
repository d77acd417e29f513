#pragma once
// A whole-window notice: the window dimmed, then a pen at its centre, 16 pixels a text line, with
// y growing downwards, in the given colour. end_status_panel restores what begin changed.
void begin_status_panel(int width, int height, float dim_alpha, float r, float g, float b);
void end_status_panel();
