#pragma once
// The S stars' records ("S_stars.dat"), stars on Keplerian orbits around the black hole at the
// galactic centre: deepsky reads them at start-up, moves them in the position update and draws them,
// and the camera places an S star by them.
#include <string>
#include <vector>

#include "core/kepler.h"
#include "core/matrix3.h"
#include "core/vector.h"

struct S_star {
    std::string name;
    orbit_elements orbit;  // parsecs, days; position and velocity relative to the black hole
    char spectral_letter = 'G';
    bool selected = false;
    int color_class = 0;
};

extern std::vector<S_star> s_stars;
// Orbit coordinates (z from the black hole toward the Sun) to scene axes.
extern matrix3<double> s_star_frame;

// Scene position (parsecs) of S star i, the galactic centre for an index outside the table.
vector3<double> get_s_star_position(int index);
