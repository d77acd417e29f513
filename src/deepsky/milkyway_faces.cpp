#include "deepsky/milkyway_faces.h"

#include <algorithm>
#include <cmath>

#include "gfx/srgb_tables.h"

namespace {

float map_value(const intensity_map& map, int face, int level, int row, int column, int channel) {
    const int n = map.size >> level;
    return map.levels[level][((size_t(face) * n + row) * n + column) * map.channels + channel];
}

// Bilinear at (x, y) in texels of the map's own level, edges clamped.
float halpha_sample(const intensity_map& map, int face, int level, float x, float y) {
    const int g = map.size >> level;
    const int x0 = std::max(0, int(x)), y0 = std::max(0, int(y));
    const int ix0 = std::min(x0, g - 1), iy0 = std::min(y0, g - 1);
    const int x1 = std::min(x0 + 1, g - 1), y1 = std::min(y0 + 1, g - 1);
    const float fx = x - std::floor(x), fy = y - std::floor(y);
    const float top =
        map_value(map, face, level, iy0, ix0, 0) * (1 - fx) + map_value(map, face, level, iy0, x1, 0) * fx;
    const float bottom =
        map_value(map, face, level, y1, ix0, 0) * (1 - fx) + map_value(map, face, level, y1, x1, 0) * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

void milkyway_texel(const intensity_map& stars, const intensity_map& halpha, int face, int level, int n,
                    int row, int column, const milkyway_face_params& p, float rgb[3]) {
    for (int c = 0; c < 3; ++c) rgb[c] = stars.loaded ? map_value(stars, face, level, row, column, c) : 0.0f;
    if (halpha.loaded) {
        const float g = float(halpha.size >> level);
        rgb[0] += p.halpha_weight *
                  halpha_sample(halpha, face, level, float(column) / float(n) * g, float(row) / float(n) * g);
    }
    for (int c = 0; c < 3; ++c) rgb[c] *= p.brightness * p.colour_factor[c];
    if (p.grey_scale) rgb[0] = rgb[1] = rgb[2] = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
}

void compute_milkyway_face_level(const intensity_map& stars, const intensity_map& halpha, int face, int level,
                                 int n, const milkyway_face_params& p, std::vector<uint8_t>& bytes) {
    init_srgb_tables();
    bytes.resize(size_t(n) * n * 3);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            float rgb[3];
            milkyway_texel(stars, halpha, face, level, n, i, k, p, rgb);
            color_linear_to_srgb(rgb);
            for (int c = 0; c < 3; ++c)
                bytes[(size_t(i) * n + k) * 3 + c] = uint8_t(255.0f * std::clamp(rgb[c], 0.0f, 1.0f));
        }
}
