#include "deepsky/milkyway_faces.h"

#include <algorithm>
#include <array>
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

// The byte of each entry of the encode table, clamped: one look-up per component instead of the
// encoding, the clamp and the scaling.
const std::array<uint8_t, srgb_table_size>& srgb_byte_table() {
    static const std::array<uint8_t, srgb_table_size> table = [] {
        init_srgb_tables();
        std::array<uint8_t, srgb_table_size> t{};
        for (int i = 0; i < srgb_table_size; ++i)
            t[size_t(i)] = uint8_t(255.0f * std::clamp(srgb_encode_table[i], 0.0f, 1.0f));
        return t;
    }();
    return table;
}

// halpha_sample split into what depends on the column and what on the row, with the same arithmetic,
// so that a whole face is filled row by row with milkyway_texel's values.
struct halpha_column {
    int x0, x1;
    float fx;
};

struct halpha_row {
    const float* top = nullptr;
    const float* bottom = nullptr;
    float fy = 0;
};

std::vector<halpha_column> halpha_columns(const intensity_map& halpha, int level, int n) {
    std::vector<halpha_column> columns(static_cast<size_t>(n));
    if (!halpha.loaded) return columns;
    const int g = halpha.size >> level;
    for (int k = 0; k < n; ++k) {
        const float x = float(k) / float(n) * float(g);
        const int x0 = std::max(0, int(x));
        columns[size_t(k)] = {std::min(x0, g - 1), std::min(x0 + 1, g - 1), x - std::floor(x)};
    }
    return columns;
}

halpha_row halpha_row_at(const intensity_map& halpha, int face, int level, int row, int n) {
    const int g = halpha.size >> level;
    const float y = float(row) / float(n) * float(g);
    const int y0 = std::max(0, int(y));
    const float* face_start = &halpha.levels[level][size_t(face) * g * g];
    return {face_start + size_t(std::min(y0, g - 1)) * g, face_start + size_t(std::min(y0 + 1, g - 1)) * g,
            y - std::floor(y)};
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
    const std::array<uint8_t, srgb_table_size>& to_byte = srgb_byte_table();
    bytes.resize(size_t(n) * n * 3);
    const std::vector<halpha_column> columns = halpha_columns(halpha, level, n);
    const float scale[3] = {p.brightness * p.colour_factor[0], p.brightness * p.colour_factor[1],
                            p.brightness * p.colour_factor[2]};
    uint8_t* out = bytes.data();
    for (int i = 0; i < n; ++i) {
        const float* star_row =
            stars.loaded ? &stars.levels[level][size_t(face) * n * n * 3 + size_t(i) * n * 3] : nullptr;
        const halpha_row h = halpha.loaded ? halpha_row_at(halpha, face, level, i, n) : halpha_row{};
        for (int k = 0; k < n; ++k, out += 3) {
            float rgb[3];
            for (int c = 0; c < 3; ++c) rgb[c] = star_row ? star_row[size_t(k) * 3 + c] : 0.0f;
            if (h.top) {
                const halpha_column& x = columns[size_t(k)];
                const float top = h.top[x.x0] * (1 - x.fx) + h.top[x.x1] * x.fx;
                const float bottom = h.bottom[x.x0] * (1 - x.fx) + h.bottom[x.x1] * x.fx;
                rgb[0] += p.halpha_weight * (top * (1 - h.fy) + bottom * h.fy);
            }
            for (int c = 0; c < 3; ++c) rgb[c] *= scale[c];
            if (p.grey_scale)
                rgb[0] = rgb[1] = rgb[2] = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
            for (int c = 0; c < 3; ++c) out[c] = to_byte[size_t(srgb_table_index(rgb[c]))];
        }
    }
}
