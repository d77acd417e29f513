#pragma once
// An entry of the scene-object table: the object's kind (object_kind) and its index in that kind's
// own table, then what the draw list fills per frame. The leading four fields also serve as the owner
// reference of a space curve. Kept in the core so that the curve list depends on nothing later.
#include "core/vector.h"

// The kind of a scene object, which names the table its index points into; 14 and 17 are not used.
enum object_kind : int {
    OBJECT_NONE = 0,
    OBJECT_FLOATING_POINT = 1,
    OBJECT_SUN = 2,
    OBJECT_PLANET = 3,
    OBJECT_SATELLITE = 4,
    OBJECT_SMALL_BODY = 5,
    OBJECT_OORT_CLOUD = 6,
    OBJECT_STAR = 7,
    OBJECT_S_STAR = 8,
    OBJECT_GALACTIC_CENTER = 9,
    OBJECT_GLOBULAR_CLUSTER = 10,
    OBJECT_MASER_SOURCE = 11,
    OBJECT_OUR_GALAXY = 12,
    OBJECT_NEARBY_GALAXY = 13,
    OBJECT_SPACECRAFT = 15,
    OBJECT_FIXED_POINT = 16,
    OBJECT_SCALE_LINE = 18,
    OBJECT_GALACTIC_SCALE_LINE = 19,
    OBJECT_LABEL = 20,
    OBJECT_SUBTITLE = 21,
};

struct kvl_object {
    int kind = 0;  // 0: no object (an erased entry)
    int index = 0;
    float depth_bias = 0;
    int flag = 0;  // labelled: the draw list may ask for the object's name
    double size = 0;
    double far_size = 0;
    vector3<double> offset;  // from the camera
    double pull_in = 0;      // 1, or the factor that brought a too distant object inside the far limit
    float depth = 0;
    float fade = 0;
    int as_point = 0;  // 1: drawn as a point marker

    kvl_object() = default;
    kvl_object(int kind, int index, float depth_bias, int flag)
        : kind(kind), index(index), depth_bias(depth_bias), flag(flag) {}
};
