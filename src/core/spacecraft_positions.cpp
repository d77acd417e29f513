/*
 * Holds the spacecraft positions and returns one by index, or the origin for an index outside the
 * list.
 */
#include "core/spacecraft_positions.h"

std::vector<vector3<double>> spacecraft_positions;

vector3<double> spacecraft_object_position(int i) {
    return i >= 0 && size_t(i) < spacecraft_positions.size() ? spacecraft_positions[size_t(i)]
                                                             : vector3<double>{};
}
