#pragma once
// The Sun as a scene object, and its tabulated trajectory ("Sun.ppi" in the data directory).
#include <string>

#include "solar/trajectory.h"

extern kvl_trajectory sun_trajectory;

// Registers the scene object "SUN" (kind 2) with its name label; its index, -1 before.
void init_sun_object();
int sun_object_index();

// Reads the Sun's trajectory; a missing file leaves it as it was.
void load_sun_trajectory(const std::string& path);

// Core's sun_position at jd: its trajectory point inside the trajectory's span, else the origin.
void update_sun_position(double jd);
