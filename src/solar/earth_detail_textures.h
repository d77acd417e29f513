#pragma once
// The detail images laid over the Earth's topography patch grid (180 columns by 90 rows over the
// globe): each covers a window of patches, whose texture coordinates follow from the image's size and
// from where its top-left corner lies on an 8192 x 4096 pixel map of the whole globe.
#include <array>

struct earth_detail_window {
    const char* file;
    int first_row, last_row, first_column, last_column;  // patches of the grid, inclusive
    int width, height;                                   // image pixels
    int corner_x, corner_y;                              // top-left pixel on the globe map
};

// Texture coordinates of one patch: u to the right, v up.
struct texture_window {
    float u_left, v_top, u_right, v_bottom;
};

extern const std::array<earth_detail_window, 3> earth_detail_windows;

// Patch (row, column) of the window, counted from its first row and column; computed in single
// precision, so that a patch starts exactly where its neighbour ends.
texture_window earth_detail_patch(const earth_detail_window& window, int row, int column);
