#pragma once
// The curves the space view draws as line strips (orbits, scale circles), in creation order, which
// is the drawing order. Appending, removal, replacing points and drawing all hold
// space_curve_lock: time changes recompute points on the command threads while the main thread draws.
#include <mutex>
#include <string>
#include <vector>

#include "core/kvl_object.h"
#include "core/vector.h"

struct space_curve {
    kvl_object owner;       // only kind and index are read
    std::string color_key;  // "OrbitPlanet", "OrbitSatellite", ...
    float line_width = 1.2f;
    std::vector<vector3<double>> points;  // scene frame
};

extern std::vector<space_curve> space_curves;
extern std::recursive_mutex space_curve_lock;

// Appends a curve and returns its index.
int add_space_curve(space_curve curve);
// Erases every curve owned by that object kind; the others keep their order.
void remove_space_curves(int kind);
// Replaces the points of curve index; an index outside the list does nothing.
void set_space_curve_points(int index, std::vector<vector3<double>> points);
