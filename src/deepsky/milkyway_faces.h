#pragma once
// The texels of the computed Milky Way faces: the stellar map's colour, H-alpha added to red,
// brightness, colour balance and grey scale, sRGB bytes. Pure: the GL upload lives elsewhere.
#include <cstdint>
#include <vector>

#include "deepsky/milkyway_maps.h"

struct milkyway_face_params {
    float brightness = 1;     // v of the current mode
    float halpha_weight = 0;  // base times factor of the current mode
    float colour_factor[3] = {1, 1, 1};
    bool grey_scale = false;
};

// The linear colour of texel (row, column) of level `level` (size n) of face `face`, before the
// sRGB encoding. Missing maps contribute nothing.
void milkyway_texel(const intensity_map& stars, const intensity_map& halpha, int face, int level, int n,
                    int row, int column, const milkyway_face_params& p, float rgb[3]);

// One level of one face as RGB bytes, n x n x 3, row-major.
void compute_milkyway_face_level(const intensity_map& stars, const intensity_map& halpha, int face, int level,
                                 int n, const milkyway_face_params& p, std::vector<uint8_t>& bytes);
