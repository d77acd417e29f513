#pragma once
// Fixed points of the scene (kind 16): the fixed view point and the anchors of labels that name no
// body ("LABEL_OUR_GALAXY" ...). Changed and read under the scene lock.
#include <vector>

#include "core/vector.h"

struct fixed_object {
    vector3<double> position;  // parsecs, world axes
    int type = 0;              // 17 for the fixed view point; otherwise the kind it stands for
};

inline constexpr int FIXED_VIEW_POINT_TYPE = 17;

extern std::vector<fixed_object> fixed_objects;
// The fixed view point's entry in fixed_objects and in the scene-object table; -1 before it exists.
extern int fixed_view_point_index;
extern int fixed_view_point_object;

// At start-up: the fixed view point at the origin, registered as the scene object
// "FIXED_VIEW_POINT".
void init_fixed_view_point();
// Appends a fixed point; returns its index.
int add_fixed_object(const vector3<double>& position, int type);
// The origin for an index outside the table.
vector3<double> fixed_object_position(int index);
vector3<double> fixed_view_point_position();
