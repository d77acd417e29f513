#pragma once
// Small accessors of scene-wide state that the views share.
#include "core/vector.h"

// Planet i's position as the position update left it; the origin for an index its table does not
// hold.
vector3<double> planet_position_by_index(int i);
