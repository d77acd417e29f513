/*
 * Holds the global curve list. Each function takes space_curve_lock, so edits from other threads
 * never overlap the drawing, which holds the same lock.
 */
#include "core/space_curves.h"

#include <algorithm>

std::vector<space_curve> space_curves;
std::recursive_mutex space_curve_lock;

int add_space_curve(space_curve curve) {
    std::lock_guard lock(space_curve_lock);
    space_curves.push_back(std::move(curve));
    // The index stays valid only until remove_space_curves erases an earlier curve, because
    // erase_if shifts the later curves down.
    return int(space_curves.size()) - 1;
}

void remove_space_curves(int kind) {
    std::lock_guard lock(space_curve_lock);
    std::erase_if(space_curves, [kind](const space_curve& c) { return c.owner.kind == kind; });
}

void set_space_curve_points(int index, std::vector<vector3<double>> points) {
    std::lock_guard lock(space_curve_lock);
    if (index < 0 || index >= int(space_curves.size())) return;
    space_curves[index].points = std::move(points);
}
