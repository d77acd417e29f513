#pragma once
// Records of "small_objects.dat": "KEY: number, epoch (JD), M, periapsis, node, inclination
// (degrees), e, n (degrees per day), type, dwarf flag", and of "small_object_3d_models.dat":
// "KEY: model file, scale".
#include <cstdio>
#include <string>

#include "formats/key_data.h"

struct small_object;

struct mp_3d_model_info {
    std::string key;
    std::string model_file;
    float scale = 1;
};

// The minor body of one record, its orbit built (a from n; orbit size a, or 1000 AU from e >= 1 on).
// False, `body` unspecified, when the record has fewer than ten values, a value without a leading
// number or out of range, a negative eccentricity or n <= 0.
bool parse_small_object(const key_data& record, small_object& body);

// False when the record lacks its two values or its scale does not parse.
bool parse_small_object_model(const key_data& record, mp_3d_model_info& info);
