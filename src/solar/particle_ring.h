#pragma once
// Ring systems (Saturn's, Uranus's, those of ringed minor bodies): a flat annulus about its body on a
// fixed polar mesh, with the per-vertex shadow values the surface code writes and a texture. Built
// while the data load, textures at GL set-up, drawn on the main thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/vector.h"

inline constexpr int RING_RADII = 30;
inline constexpr int RING_ANGLES = 181;  // the last angle repeats the first and closes the ring
inline constexpr int RING_VERTICES = RING_RADII * RING_ANGLES;

struct particle_ring {
    float inner_radius = 0, outer_radius = 0;              // body radii
    std::array<vector3<float>, RING_VERTICES> vertices{};  // radius-major: k * RING_ANGLES + j
    std::array<float, RING_RADII> tex_coords{};
    std::array<float, RING_VERTICES> shadow{};   // > 0: in the body's shadow
    std::array<uint8_t, RING_VERTICES> split{};  // per quad (k, j): the shadow edge crosses it
    int32_t shadow_cache_key = -1;               // the shadow table's own record of what it last
    uint8_t shadow_cache_head_light = 0;         // computed them for
    double shadow_cache_time = 0;
    float value = 1;  // 1.0 Saturn, 0.2 Uranus; the angle of the fixed-function brightness law
    std::string texture_file;
    int32_t texture = 0;

    particle_ring() = default;
    particle_ring(float inner, float outer, float value, std::string texture_file);
};

inline int ring_vertex_index(int k, int j) {
    return k * RING_ANGLES + j;
}

// Every ring; a body's ring index points into it.
extern std::vector<particle_ring> ring_list;

// A new ring of the list (radii in body radii); its index.
int add_ring(float inner_radius, float outer_radius, float ring_value, const std::string& texture_file);
