#pragma once
// The minor bodies of "small_objects.dat" (asteroids, dwarf planets, trans-Neptunian and interstellar
// objects): their records, scene objects, rotation entries, built-in rows, rings and shape models,
// loaded once in the start-up loading, and their step of the position update.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/kepler.h"
#include "core/vector.h"
#include "core/vector_map.h"
#include "solar/small_object_file.h"
#include "solar/trajectory.h"

inline constexpr int RYUGU_NUMBER = 162173;

struct small_object {
    std::string key;  // also the scene-object key
    int type = 0;     // 11, 12 trans-Neptunian, 13 interstellar, others minor planets
    int number = 0;
    int object = -1;       // scene-object index
    int builtin_row = -1;  // of special_small_bodies(), -1 for none
    int ring = -1;         // of the ring list, -1 for none
    bool selected = false;
    bool dwarf_planet = false;
    // Position: AU from the solar-system barycentre; velocity: heliocentric, AU per day.
    orbit_elements orbit;
    double orbit_size = 0;  // AU
    int rotation = -1;      // entry of the body-rotation table, -1 for none
    float draw_state[6] = {};
};

// Written while the data load, then read; the position update moves the records.
extern vector_map<small_object> small_objects;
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

int find_small_object_index(const std::string& key);
int small_object_count();
// Body i's type, orbit size and perihelion distance (AU); 0 outside the table.
int small_object_type(int i);
double small_object_orbit_size_au(int i);
double small_object_perihelion_au(int i);
// The built-in row's three radii (km); zeros without a row or outside the table.
vector3<double> get_small_object_radii(int index);
// Every record's selected flag from the selection.
void refresh_small_object_selection();

// Body i's position as the last update left it, AU; the origin outside the table.
vector3<double> small_body_position_au(int i);
void update_small_object_positions(double jd);
