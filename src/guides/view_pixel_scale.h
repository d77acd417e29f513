#pragma once
// The scale of the current view's pixels against its window's, and its aspect against the window's.
// The display layouts publish it before each scene's views; the overlay panels read it to keep
// pixel-sized things undistorted. Main thread.
struct pixel_scale {
    float scale_x = 1, scale_y = 1, aspect_ratio = 1;
};
extern pixel_scale view_pixel_scale;
