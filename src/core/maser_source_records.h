#pragma once
// The maser sources' catalogue records ("KESO.dat"), which deepsky reads at start-up and draws, and
// by which the camera places a source.
#include <string>
#include <vector>

#include "core/vector.h"

struct KESO_OBJ {
    std::string name;
    vector3<float> position;
    int source_type = 2;  // 0 "SFR", 1 "AGB", 2 any other
    int marker = 0;       // cell 0 .. 6
    bool selected = false;
};

extern std::vector<KESO_OBJ> keso_objects;

// Where source i stands (parsecs), the origin for an index outside the table.
vector3<float> maser_source_position(int source);
