#pragma once
// The Oort cloud: particles generated once at start-up from a fixed seed, so that every run shows the
// same cloud, and its label.
#include <vector>

#include "core/vector.h"

inline constexpr int OORT_PARTICLE_COUNT = 10000;

// Scene units (parsecs) about the Sun.
extern std::vector<vector3<float>> oort_particles;

// Replaces the particles: radial density r^-4 from 2000 to 20000 AU, then r^-6 to 200000 AU,
// continuous at 20000 AU; directions uniform. Seeds the shared generator with 5.
void generate_oort_particles();
// The scene object "LABEL_OORT_CLOUD" and its label.
void init_oort_cloud();
