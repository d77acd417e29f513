/*
 * Current body positions; any index outside the table gives the origin.
 */
#include "solar/planet_positions.h"

vector3<double> planet_positions[PLANET_COUNT];

vector3<double> planet_object_position(int i) {
    return i >= 0 && i < PLANET_COUNT ? planet_positions[i] : vector3<double>{};
}
