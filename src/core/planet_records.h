#pragma once
// The records of the nine major bodies (index 0 Mercury ... 8 Pluto, the index of every planet
// table), which solar builds at start-up from the built-in table with their rotation entries and
// which the camera and the position code read beside the drawings.
#include <string>
#include <vector>

#include "core/eclipse_objects.h"
#include "core/planet_tables.h"

struct TopoSphere;

struct planet {
    std::string key;  // also the scene-object key
    std::string texture_file;
    std::string normal_map_file;  // empty for none
    unsigned texture = 0;         // GL textures, 0 for none
    unsigned normal_map = 0;
    bool textures_asked = false;  // by a drawing, which loads them the first time (solar_textures.h)
    int ring = -1;                // index into the ring list, -1 for none
    TopoSphere* topography = nullptr;
    int rotation = -1;  // entry of the body-rotation table
    double radius = 0;  // equatorial, km
    double flattening = 0;
    std::vector<eclipse_obj_info> eclipse_objects;  // in the eclipse settings' order

    planet() = default;
    planet(std::string key, double radius, double flattening, std::string texture_file,
           std::string normal_map_file);
};

// Written while the data load, then read; the surface owner links the topography.
extern std::vector<planet> planets;

// Body i's entry in the body-rotation table; -1 for an index without a record.
int planet_rotation_index(int i);
// Body i's equatorial radius (km) and flattening; 0 for an index without a record.
double planet_radius_km(int i);
double planet_flattening(int i);
