#pragma once
// The minor bodies' records (asteroids, dwarf planets, trans-Neptunian and interstellar objects) in the
// table's file order: solar reads them from "small_objects.dat" at start-up and moves them in the
// position update, and the camera and the drawings read them.
#include <string>

#include "core/kepler.h"
#include "core/vector.h"
#include "core/vector_map.h"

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

int find_small_object_index(const std::string& key);
int small_object_count();
// Body i's type, orbit size and perihelion distance (AU); 0 outside the table.
int small_object_type(int i);
double small_object_orbit_size_au(int i);
double small_object_perihelion_au(int i);
// The built-in row's three radii (km); zeros without a row or outside the table.
vector3<double> get_small_object_radii(int index);
// Body i's position as the last update left it, AU; the origin outside the table.
vector3<double> small_body_position_au(int i);
