#pragma once
// The panel that follows the mouse pointer while Shift is held: what lies under the pointer, or
// the pointed direction in one of five presentations (mode slot INFO_WINDOW_MODE). Drawn in pixels
// of the view over its finished world. Main thread, inside the frame; the font lock is taken per
// text.
#include <string>
#include <vector>

#include "core/vector.h"
#include "gfx/kvl_draw_struct.h"

// The pointer as the panel reads it: its direction in scene axes and the object under it (-1 for
// none; an index outside the scene-object table counts as none).
struct info_pointer {
    vector3<double> direction;
    int picked = -1;
};

// Directions in scene axes (the J2000 ecliptic) as (longitude, latitude) in radians, longitude in
// [0, 2 pi).
struct sky_angles {
    double lon = 0, lat = 0;
};
sky_angles direction_to_galactic(const vector3<double>& d);
sky_angles direction_to_ecliptic(const vector3<double>& d);

// "23\Sh 59\Sm 60\Ss": seconds rounded half up and not carried into the minutes.
std::string ra_hms_text(double ra_degrees);
// "-0° 30' 00''".
std::string dec_dms_text(double dec_degrees);

// The line list of presentation `mode` (0 to 4): title first, then the body.
std::vector<std::string> info_window_lines(const kvl_draw_struct& draw, int mode,
                                           const info_pointer& pointer);

// Whether the panel is drawn at all: its switch, a normal camera, Shift held, a valid pointer.
bool info_window_shown(const kvl_draw_struct& draw, bool shift_held, bool pointer_valid);

// The panel's geometry in view pixels for lines of the given text widths (text units) at the
// pointer (window pixels).
struct info_panel {
    float x = 0, y = 0;    // top-left
    float u = 1;           // size unit
    float ex = 0, ey = 0;  // one title line in x and y
    float b = 0.7f;        // body line size relative to the title
    float rx = 0, ry = 0;  // corner radii
    float text_width = 0, text_height = 0;
    float width = 0, height = 0;
};
struct info_panel_input {
    float view_width = 0, view_height = 0;
    float pointer_x = 0, pointer_y = 0;
    float scale_x = 1, scale_y = 1, aspect = 1;
    float size = 1.1f;
};
info_panel info_panel_geometry(const info_panel_input& in, const std::vector<float>& line_widths);

// The whole panel of one view, from the pointer state.
void draw_info_window(const kvl_draw_struct& draw);
// The panel of `lines` at the pointer (x, y) in window pixels.
void draw_info_frame(const kvl_draw_struct& draw, float x, float y, const std::vector<std::string>& lines);
