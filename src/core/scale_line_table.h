#pragma once
// The built-in table of the 21 scale circles, from 1 AU to 13.8 billion light years, about the Sun
// (in the ecliptic plane up to 10,000 AU, in the galactic plane beyond) and about the galactic
// centre, which solar draws and labels and the camera places their anchors by.
inline constexpr int SCALE_LINE_COUNT = 21;
inline constexpr int SCALE_PLANE_GALACTIC = 1;
inline constexpr int SCALE_PLANE_ECLIPTIC = 2;

struct scale_entry {
    double radius;  // parsecs
    const char* text_key;
    int plane;
    float label_angle;  // degrees from the plane's x axis toward its y axis
};
const scale_entry& scale_line_entry(int index);

// A row of the scale-line table: the anchor stands at angle (degrees) on a circle of radius
// (parsecs) about the origin, in the galactic plane when frame_flag is 1, else in the ecliptic.
struct scale_line_row {
    double radius = 0;
    float angle = 0;
    int frame_flag = 0;
};

// Sky guides: row `row` of the scale-line table; false for a row it does not hold.
bool scale_line_anchor_row(int row, scale_line_row& out);
