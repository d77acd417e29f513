#pragma once
// The bodies whose shadows are drawn on a planet or satellite, as the eclipse settings name them.
#include <cstdint>

struct eclipse_obj_info {
    int32_t kind = 0;            // 3 planet, 4 satellite
    int32_t index = 0;           // in the planet or satellite table
    float color[3] = {0, 0, 0};  // of the full shadow; the file's alpha is not kept
};
