/*
 * Stores the planet records and looks up the rotation entry, radius and flattening by index. An
 * index without a record gives -1 or 0. The constructor moves in the strings and leaves the
 * textures, ring, topography and rotation at their defaults.
 */
#include "core/planet_records.h"

#include <utility>

std::vector<planet> planets;

planet::planet(std::string key, double radius, double flattening, std::string texture_file,
               std::string normal_map_file)
    : key(std::move(key)), texture_file(std::move(texture_file)), normal_map_file(std::move(normal_map_file)),
      radius(radius), flattening(flattening) {}

int planet_rotation_index(int i) {
    return i >= 0 && size_t(i) < planets.size() ? planets[size_t(i)].rotation : -1;
}

double planet_radius_km(int i) {
    return i >= 0 && size_t(i) < planets.size() ? planets[size_t(i)].radius : 0.0;
}

double planet_flattening(int i) {
    return i >= 0 && size_t(i) < planets.size() ? planets[size_t(i)].flattening : 0.0;
}
