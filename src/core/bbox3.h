#pragma once
// Axis-aligned box, the bounds of octree nodes.
#include "core/vector.h"

template <typename T>
struct bbox3 {
    vector3<T> min{}, max{};
};
