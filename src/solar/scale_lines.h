#pragma once
// Scale circles: 21 circles from 1 AU to 13.8 billion light years, about the Sun (in the ecliptic
// plane up to 10,000 AU, in the galactic plane beyond) and about the galactic centre, each a scene
// object carrying a label and a curve that the orbit-curve drawer shows.
#include <string>

#include "core/scale_line_table.h"
#include "core/space_curves.h"

// Replaces the curve's points by `count` points of the circle of its owner's entry (no closing
// point), about the galactic centre in the galactic plane when `around_galactic_centre` is set.
void scale_circle_points(space_curve& curve, int count, bool around_galactic_centre);
// One family of labelled scale lines registered as objects of `object_kind`, named `base_name`
// and their step number.
void create_scale_lines(const std::string& base_name, int object_kind);
