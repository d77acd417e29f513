/*
 * Holds the nearby-galaxy table and looks up position and radius by index, returning zero for any
 * index outside it.
 */
#include "core/nearby_galaxy_records.h"

std::vector<nearby_galaxy2> nearby_galaxies;

namespace {

// Negative values are rejected before the size_t cast, which would otherwise wrap them into huge
// indices.
bool valid(int galaxy) {
    return galaxy >= 0 && size_t(galaxy) < nearby_galaxies.size();
}

}  // namespace

vector3<float> nearby_galaxy_position(int galaxy) {
    return valid(galaxy) ? nearby_galaxies[size_t(galaxy)].position : vector3<float>{};
}

double nearby_galaxy_size(int galaxy) {
    return valid(galaxy) ? nearby_galaxies[size_t(galaxy)].radius : 0;
}
