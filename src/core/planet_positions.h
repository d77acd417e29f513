#pragma once
// Where the nine major bodies are at the current time (parsecs, world axes) and how fast they move
// (parsecs per day), as the position update leaves them; entry 2 is the Earth.
#include "core/planet_tables.h"
#include "core/vector.h"

extern vector3<double> planet_positions[PLANET_COUNT];
extern vector3<double> planet_velocities[PLANET_COUNT];
// The date of the last planet positions.
extern double planet_position_jd;

// The origin for an index outside the table.
vector3<double> planet_object_position(int i);
// No motion for an index outside the table, and none at light speed or beyond (or NaN), where the
// aberration formula has no answer.
vector3<double> planet_velocity(int i);
// The date of the planet positions; the current JD before the first update.
double planet_positions_date();

// Positions from core's planet_position (entry 2 the Earth-Moon barycentre until the satellites
// correct it), velocities and core's osculating_orbits. Inside 1900-2100 a body that the CF96
// ephemeris holds gets its velocity and osculating elements; any other keeps its elements and moves
// on them, with the velocity of its mean elements.
void update_planet_positions(double jd);
