#pragma once
// What the draw lists read and write of the star records, by star index. The per-frame writers run
// on several threads at once, each on its own star, under the scene lock the list build holds.
#include <string>

#include "core/fast_pow.h"
#include "core/vector.h"

// What the planetarium view draws a star with.
struct star_sky_point {
    vector3<float> direction;  // unit, aberrated when the observer's planet moves
    float point_size = 0;
    float brightness = 0;  // the ratio to the visibility limit, above 1
    float sky_size = 0;
};

// The apparent size of a brightness: v^ImagePowIndex; empty (giving 0) until init_fast_pow.
extern fast_pow image_pow_table;

bool star_is_exoplanet_host(int star);
int star_catalogue_number(int star);
float star_point_size_of(float brightness);
void set_star_billboard(int star, const vector3<float>& a, const vector3<float>& b);
void set_star_sky_point(int star, const star_sky_point& point);
bool star_label_flag(int star);
float star_label_width(int star);
void init_fast_pow();
// Stars: the name keys of a star's label; bit 1 set when its first name is shown, bit 2 its second.
int star_label_names(int star, std::string& first, std::string& second);
