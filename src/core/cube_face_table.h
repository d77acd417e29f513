#pragma once
// The six faces of a cube map, in the order posx, negx, posy, negy, posz, negz: the direction the
// face looks along and its up vector. Shared by everything that lays out or fills cube faces.
#include "core/vector.h"

struct cube_face_entry {
    const char* name;
    vector3<float> direction, up;
};

inline constexpr cube_face_entry cube_face_table[6] = {
    {"posx", {1, 0, 0}, {0, 1, 0}},   {"negx", {-1, 0, 0}, {0, 1, 0}}, {"posy", {0, 1, 0}, {0, 0, 1}},
    {"negy", {0, -1, 0}, {0, 0, -1}}, {"posz", {0, 0, 1}, {0, 1, 0}},  {"negz", {0, 0, -1}, {0, 1, 0}},
};
