/*
 * Builds a ring's polar mesh once when it is constructed and appends rings to the global list,
 * whose positions serve as ring indices.
 */
#include "solar/particle_ring.h"

#include <cmath>
#include <numbers>
#include <utility>

std::vector<particle_ring> ring_list;

particle_ring::particle_ring(float inner, float outer, float value, std::string texture_file)
    : inner_radius(inner), outer_radius(outer), value(value), texture_file(std::move(texture_file)) {
    // One step of 2*pi / 180 is 2 degrees, so angle 180 lands on 2*pi and the last column closes
    // the ring.
    const float step = float(2 * std::numbers::pi / (RING_ANGLES - 1));
    for (int k = 0; k < RING_RADII; ++k) {
        // Radius and texture coordinate share the fraction k / 29: k = 0 is the inner edge with
        // coordinate 0, k = 29 the outer edge with 1.
        const float r = inner + (outer - inner) * float(k) / (RING_RADII - 1);
        tex_coords[size_t(k)] = float(k) / (RING_RADII - 1);
        for (int j = 0; j < RING_ANGLES; ++j) {
            const float a = float(j) * step;
            vertices[size_t(ring_vertex_index(k, j))] = {r * std::cos(a), r * std::sin(a), 0};
        }
    }
    // The closing angle lands on the first exactly, so the strip has no seam.
    for (int k = 0; k < RING_RADII; ++k)
        vertices[size_t(ring_vertex_index(k, RING_ANGLES - 1))] = vertices[size_t(ring_vertex_index(k, 0))];
}

int add_ring(float inner_radius, float outer_radius, float ring_value, const std::string& texture_file) {
    ring_list.emplace_back(inner_radius, outer_radius, ring_value, texture_file);
    // Growing the vector can move earlier rings, so a reference into ring_list may not outlive the
    // next add_ring, but the returned index stays valid.
    return int(ring_list.size()) - 1;
}
