#pragma once
// Where the nine major bodies are at the current time (parsecs, world axes), as the position update
// leaves them; entry 2 is the Earth.
#include "core/vector.h"
#include "solar/planet_tables.h"

extern vector3<double> planet_positions[PLANET_COUNT];

// The origin for an index outside the table.
vector3<double> planet_object_position(int i);
