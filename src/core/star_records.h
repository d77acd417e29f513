#pragma once
// The stars' catalogue records, which deepsky reads at start-up and draws, and by which the camera
// places and frames a star. The star index used everywhere is the position in `stars`.
#include <cstdint>
#include <string>
#include <vector>

#include "core/vector.h"

struct kvl_star {
    std::string key;              // "HIP_" + catalogue number, or the text record's key
    std::string name_key;         // key + "_L": the shown name's UI string
    std::string designation_key;  // key + "_S": the shown designation's UI string
    int32_t object_index = 0;
    vector3<double> position;  // parsecs, J2000 ecliptic
    float luminosity = 0;      // 10^(-0.4 M)
    float sqrt_luminosity = 0;
    int32_t hip = 0;  // -1 for text stars
    uint8_t binary = 0;
    float apparent_brightness = 0;  // planetarium view, per frame
    float apparent_size = 0;
    float temperature = 0;
    uint8_t spectral_class = 0;
    int8_t spectral_subclass = 0;
    uint8_t show_name = 0;
    uint8_t has_designation = 0;
    uint8_t constellation = 255;
    uint8_t bayer = 255;
    int8_t bayer_index = -1;
    int16_t flamsteed = -1;
    uint8_t component = ' ';
    float label_width = 0;
    vector3<double> apparent_direction;
    uint8_t exoplanet_host = 0;
    int32_t color_class = 0;
    float sprite_u0 = 0, sprite_u1 = 0;
    vector3<float> billboard_u, billboard_v;
    float sprite_size = 0;

    void set_key(const std::string& k);
};

extern std::vector<kvl_star> stars;

int star_count();
// Where star i stands (parsecs, world axes); the origin outside the table.
vector3<double> star_object_position(int star);
// Star i's brightness value, 10^(-0.4 M); 0 outside the table.
float star_luminosity(int star);
