#pragma once
// A double click on the target planet turns the view toward the clicked point of its surface: the
// observer looks as if landed there, facing north. A planet that looks smaller than tan 2 degrees
// (radius over distance) is not aimed at. Main thread.
#include <optional>

#include "core/vector.h"
#include "gfx/kvl_draw_struct.h"

// tan 2 degrees, compared in single precision.
inline constexpr float MIN_CLICKABLE_RATIO = 0.034920770674943924f;

bool large_enough_to_click(double radius, double distance);
// The unit direction from the centre to where the ray (direction need not be unit) first meets the
// sphere; none when it misses or the sphere lies behind.
std::optional<vector3<double>> sphere_hit_direction(const vector3<double>& origin,
                                                    const vector3<double>& direction,
                                                    const vector3<double>& centre, double radius);
// The view's pixel (x, y up in the rectangle) on the target planet. True when the view turned.
bool turn_to_clicked_surface_point(const kvl_draw_struct& draw, const view_rect& rect, int x, int y);
