#pragma once
// Minor bodies described in more detail than their catalogue gives: the axes of their ellipsoid, their
// colour and albedo, and a ring. When the minor bodies are loaded, each record whose key names a
// loaded body is linked to it.
#include <span>

#include "core/constants.h"
#include "core/vector.h"

// Where the label of the minor planets as a whole stands: 2.5 AU out on the x axis, scene units.
inline constexpr vector3<double> minor_planets_label_point{2.5 * double(AU_IN_PC), 0, 0};

struct special_small_body {
    const char* key;
    double a, b, c;      // semi-axes, km
    double color_index;  // B-V; drawn in the colour of a black body of 7300 / (B-V + 0.73) K
    double albedo;       // brightness factor when drawn without a texture
    int ring;            // index into the ring parameters; -1 for none
    int reserved;
};

std::span<const special_small_body> special_small_bodies();

// The rings that the `ring` field indexes; radii in body radii.
struct small_body_ring {
    float inner_radius;
    float outer_radius;
    float ring_value;
    const char* texture_file;
};

inline constexpr small_body_ring small_body_rings[] = {
    {3.069375f, 3.3068548387096777f, 1.0f, "chariklo_rings.png"},
};
