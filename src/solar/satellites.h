#pragma once
// The natural satellites of "satellites.dat" in the data directory: their records on the orbit of the
// position code, the table in file order, their scene objects, labels, rotation entries and orbit
// curves, loaded once in the start-up loading.
#include <string>
#include <vector>

#include "core/satellite_orbit.h"
#include "core/vector_map.h"
#include "formats/paths.h"
#include "solar/eclipse_objects.h"

struct TopoSphere;

struct satellite : satellite_orbit {
    std::string key;  // also the scene-object key
    std::string planet_key;
    std::string designation;  // shown after the planet's name
    std::string texture_file;
    std::string normal_map_file;  // empty for none
    unsigned texture = 0;         // GL textures, 0 for none
    unsigned normal_map = 0;
    bool textures_asked = false;  // by a drawing, which loads them the first time (solar_textures.h)
    TopoSphere* topography = nullptr;
    int rotation = -1;                              // entry of the body-rotation table, -1 for none
    double radii[3] = {};                           // of the body's ellipsoid, km
    double unused_values[2] = {};                   // the file's values 16 and 21, kept as read
    std::vector<eclipse_obj_info> eclipse_objects;  // in the eclipse settings' order
};

// Written while the data load, then read; the position update moves the records.
extern vector_map<satellite> satellites;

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

int find_satellite_index(const std::string& key);
// The Earth's Moon, the record keyed "SAT_E_MOON" (the later one of a key written twice): its index,
// -1 when the table has none.
int moon_satellite_index();
bool is_moon_satellite(int index);
int satellite_count();
// Empty for an index outside the table.
const std::string& satellite_key(int index);
// Entry k as the position code sees it; null outside the table.
satellite_orbit* satellite_record(int k);
// Satellite k's three radii (km) and its body-rotation entry; zeros and -1 outside the table.
vector3<double> satellite_radii_km(int k);
int satellite_rotation_index(int k);
