#pragma once
// Where the spacecraft stand, one entry per spacecraft of solar's list in its order: solar sizes it
// when the list loads and writes it in the position update, and the camera places a spacecraft by it.
#include <vector>

#include "core/vector.h"

extern std::vector<vector3<double>> spacecraft_positions;  // scene units

// The entry of the position list; the origin outside it.
vector3<double> spacecraft_object_position(int i);
