#pragma once
// Makes the second-order table from the single-scattering code: for each shell and solar zenith
// angle, the light scattered once that arrives there from all directions, scattered again.
#include "surface/emission_map.h"

struct emmap_grid {
    int shells = 40;  // from the ground to 20 scale heights
    int angles = 46;  // solar zenith angles from 0 to chi_max
    double chi_max_deg = 108;
    int polar_steps = 16;  // per band of directions: up, toward the limb, toward the ground
    int azimuth_steps = 16;
    int samples = 64;          // per single-scattering ray: the limb paths are thousands of km long
    double density = 2.69e25;  // molecules per m^3 at the ground
};

// The Earth's air over a ground of radius_m metres.
emmap_table build_emmap_table(double radius_m, const emmap_grid& grid);
