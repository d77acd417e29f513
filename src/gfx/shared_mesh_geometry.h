#pragma once
// The meshes that the planet and ring programs share, as client-side arrays: unit UV spheres at six
// levels of detail and the flat ring band. Made without GL so that they can be checked on their own;
// shared_meshes uploads them.
#include <cstdint>
#include <vector>

#include "core/vector.h"

constexpr int SPHERE_MESH_LEVELS = 6;
// Points per side of a level: 256, 128, 64, 32, 16, 8.
constexpr int sphere_mesh_points(int level) {
    return 256 >> level;
}

// n x n vertices, row-major (index r n + c), row 0 the +z pole; n - 1 triangle strips of 2n indices,
// strip r at index 2 n r.
struct sphere_geometry {
    int n = 0;
    std::vector<vector3<float>> positions;
    std::vector<vector2<float>> tex_coords;
    std::vector<std::uint16_t> indices;
};
// n from 2 to 256, so that every index fits 16 bits; other values give an empty mesh.
sphere_geometry make_sphere_geometry(int n);

constexpr int RING_BAND_RINGS = 30;
constexpr int RING_BAND_POINTS = 181;  // the last point of a ring repeats the first
constexpr int RING_BAND_STRIP_INDICES = 2 * RING_BAND_POINTS;
// The ring system's inner and outer radius in planet radii.
constexpr float RING_INNER_RADIUS = 1.2363f;
constexpr float RING_OUTER_RADIUS = 2.3294f;

// Concentric rings in the z = 0 plane from `inner` to `outer`, ring i at index RING_BAND_POINTS i;
// the 1-D texture coordinate runs from 0 at the inner ring to 1 at the outer. RING_BAND_RINGS - 1
// triangle strips of RING_BAND_STRIP_INDICES indices.
struct ring_band_geometry {
    std::vector<vector3<float>> positions;
    std::vector<float> tex_coords;
    std::vector<std::uint16_t> indices;
};
ring_band_geometry make_ring_band_geometry(float inner, float outer);
