#pragma once
// Scale circles: 21 circles from 1 AU to 13.8 billion light years, about the Sun (in the ecliptic
// plane up to 10,000 AU, in the galactic plane beyond) and about the galactic centre, each a scene
// object carrying a label and a curve that the orbit-curve drawer shows.
#include <string>

#include "core/space_curves.h"
#include "scene/object_positions.h"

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

// Replaces the curve's points by `count` points of the circle of its owner's entry (no closing
// point), about the galactic centre in the galactic plane when `around_galactic_centre` is set.
void scale_circle_points(space_curve& curve, int count, bool around_galactic_centre);
// One family of labelled scale lines registered as objects of `object_kind`, named `base_name`
// and their step number.
void create_scale_lines(const std::string& base_name, int object_kind);
// Sky guides: row `row` of the scale-line table; false for a row it does not hold.
bool scale_line_anchor_row(int row, scale_line_row& out);
