#pragma once
// The tabulated trajectories of the nine major bodies ("Mercury.ppi" ... "Pluto_BC.ppi" in the data
// directory), which the position code prefers over the series for the dates they cover.
#include "core/planet_tables.h"
#include "core/vector.h"
#include "solar/trajectory.h"

extern kvl_trajectory planet_trajectories[PLANET_COUNT];

// Reads the nine files of the data directory; a missing one leaves its body to the series.
void load_planet_trajectories();

// Body i's scene position on its trajectory at jd; false unless it is loaded and a segment holds jd.
bool planet_trajectory_point(int i, double jd, vector3<double>& point);
