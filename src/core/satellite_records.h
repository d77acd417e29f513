#pragma once
// The natural satellites' records in the table's file order, on the orbit of the position code:
// solar reads them from "satellites.dat" at start-up, the position update moves them, and the camera
// and the drawings read them.
#include <string>
#include <vector>

#include "core/eclipse_objects.h"
#include "core/satellite_orbit.h"
#include "core/vector_map.h"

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
