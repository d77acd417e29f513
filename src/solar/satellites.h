#pragma once
// The loading of the natural satellites of "satellites.dat" in the data directory into their records
// (core/satellite_records.h), with their scene objects, labels, rotation entries and orbit curves,
// once in the start-up loading.
#include "formats/paths.h"

// The satellites with a rotation model, in the order of the model's types.
inline constexpr const char* satellite_rotation_keys[13] = {
    "SAT_E_MOON",     "SAT_M_PHOBOS",   "SAT_M_DEIMOS", "SAT_J_IO",        "SAT_J_EUROPA",
    "SAT_J_GANUMEDE", "SAT_J_CALLISTO", "SAT_S_MIMAS",  "SAT_S_ENCELADUS", "SAT_S_TITAN",
    "SAT_S_IAPETUS",  "SAT_N_TRITON",   "SAT_P_CHARON",
};

// Empties the table and reads "satellites.dat" of the data directory: each record with its scene
// object and name label, then the rotation entries of the keys above. False, and nothing changed,
// when the file cannot be opened.
bool load_satellites(const directory_slot& data);
// One empty orbit curve per satellite, in table order.
void init_satellite_orbits();
