#pragma once
// The nearby galaxies' catalogue records ("NBG.dat"), which deepsky reads at start-up and draws, and
// by which the camera places and frames a galaxy.
#include <cstdint>
#include <string>
#include <vector>

#include "core/vector.h"

struct nearby_galaxy2 {
    std::string name;      // the record key: the label's name and the UI key of the shown name
    char catalogue = '*';  // 'N' NGC, 'U' UGC, 'P' PGC, 'T' Tully, '*' none
    int32_t number = 0;
    float ra = 0, dec = 0;   // degrees, J2000
    float distance = 0;      // parsecs
    bool has_model = false;  // drawn as the computed glow
    int8_t hubble_type = 0;
    bool barred = false;
    int32_t image_class = 0;  // atlas cell 0..7
    float size_arcmin = 0;    // apparent diameter
    float extra = 0;
    uint8_t group = 0;  // 11: a member of the Virgo cluster
    float radius = 0;   // parsecs
    vector3<float> position;
    vector3<float> axis_right, axis_up;  // billboard axes of the frame, when the view asks for them
    int32_t object_index = -1;
};

extern std::vector<nearby_galaxy2> nearby_galaxies;

vector3<float> nearby_galaxy_position(int galaxy);
// The radius (parsecs), 0 outside the table: the scene model views a galaxy from 30 radii and sizes
// its entry 0.3 radii.
double nearby_galaxy_size(int galaxy);
