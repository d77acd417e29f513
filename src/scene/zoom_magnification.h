#pragma once
// The magnification of body sizes and of the Moon's distance for each value of mode ZOOM (0 real
// scale, 1 to 5 the zoom steps): f0 planet and Moon radii in the space view, f1 the Sun's radius in
// the space view, f2 the Moon's distance in the space view, f3 planet radii and f4 the Sun's and
// Moon's radii in the planetarium view.
#include "formats/modes.h"

inline constexpr int ZOOM_LEVELS = 6;
inline constexpr float zoom_magnification[ZOOM_LEVELS][5] = {
    {1, 1, 1, 1, 1},     {2, 2, 1, 2, 2},        {10, 2, 1, 10, 2},
    {500, 2, 25, 20, 2}, {1000, 25, 50, 100, 5}, {1500, 50, 70, 200, 10},
};

// Factor `which` (0 .. 4) of the current ZOOM row; 1 for a mode value or factor outside the table.
inline float current_zoom_factor(int which) {
    const int zoom = get_mode(ZOOM);
    if (zoom < 0 || zoom >= ZOOM_LEVELS || which < 0 || which >= 5) return 1;
    return zoom_magnification[zoom][which];
}
