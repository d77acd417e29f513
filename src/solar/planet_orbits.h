#pragma once
// The orbit records and orbit curves of the nine major bodies at start-up.

// Fills core's osculating_orbits from the built-in mean elements, which serve until the position
// update replaces them.
void normalise_planet_elements();
// Appends an empty orbit curve per body to the curve list; the position update fills its points.
void init_planet_orbits();
