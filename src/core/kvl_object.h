#pragma once
// An entry of the scene-object table: the object's kind (object_kind) and its index in that kind's
// own table, then what the views fill per frame. The leading four fields also serve as the owner
// reference of a space curve. Kept in the core so that the curve list depends on nothing later.
#include "core/vector.h"

struct kvl_object {
    int kind = 0;
    int index = 0;
    float depth_bias = 0;
    int flag = 0;
    double size = 0;
    double far_size = 0;
    vector3<double> offset;  // from the camera
    float fade = 0;

    kvl_object() = default;
    kvl_object(int kind, int index, float depth_bias, int flag)
        : kind(kind), index(index), depth_bias(depth_bias), flag(flag) {}
};
