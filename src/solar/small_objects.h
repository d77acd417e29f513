#pragma once
// The loading of the minor bodies of "small_objects.dat" (asteroids, dwarf planets, trans-Neptunian and
// interstellar objects) into their records (core/small_body_records.h), with their scene objects,
// rotation entries, built-in rows, rings and shape models, once in the start-up loading, and their
// step of the position update.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "solar/small_object_file.h"
#include "solar/trajectory.h"

inline constexpr int RYUGU_NUMBER = 162173;

extern std::vector<mp_3d_model_info> small_object_models;
// Body key -> index in the shared model list.
extern std::map<std::string, int> small_object_model_index;
extern kvl_trajectory ryugu_trajectory;

// The file stays open for the caller. The model list is read first: the bodies load their models.
void load_small_object_models(FILE* file);
// Empties the table and reads it: records that do not parse are skipped with a line on stderr.
void load_small_objects(FILE* file);
// The tabulated trajectory of body 162173; a missing file leaves it on its Kepler orbit.
void load_ryugu_trajectory(const std::string& path);

// Every record's selected flag from the selection.
void refresh_small_object_selection();

void update_small_object_positions(double jd);
