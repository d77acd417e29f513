#pragma once
// What the shaded drawers take of a body: where it lies from the camera, how it is turned and lit,
// its flattening, normal map and colour, and which view draws it.
#include "core/matrix3.h"
#include "core/vector.h"

// Vectors in world axes.
struct body_shading {
    vector3<double> dir;    // camera to body centre, unit
    double ratio = 0;       // radius / distance
    matrix3<double> mpw;    // body frame to world
    vector3<double> light;  // the direction the light travels
    double flattening = 0;
    unsigned normal_map = 0;
    vector3<float> color{1, 1, 1};  // of an untextured body
    bool planetarium = false;
};
