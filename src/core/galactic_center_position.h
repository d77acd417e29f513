#pragma once
// Where the galactic centre stands in the scene, for the camera and every drawing that centres on it.
#include "core/vector.h"

// galactic_to_ecliptic of the galactic point (8000, 0, 0) pc; the same from the first call on.
vector3<double> galactic_center_position();
