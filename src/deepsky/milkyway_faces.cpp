#include "deepsky/milkyway_faces.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/srgb_tables.h"

namespace {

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

// The H-alpha map sampled bilinearly in texels of its own level, edges clamped, split into what
// depends on the column and what on the row, so that a whole face is filled row by row.
struct halpha_column {
    int x0 = 0, x1 = 0;
    float fx = 0;
};

struct halpha_row {
    const float* top = nullptr;  // null: no H-alpha
    const float* bottom = nullptr;
    float fy = 0;
};

halpha_column halpha_column_at(const intensity_map& halpha, int level, int column, int n) {
    const int g = halpha.size >> level;
    const float x = float(column) / float(n) * float(g);
    const int x0 = std::max(0, int(x));
    return {std::min(x0, g - 1), std::min(x0 + 1, g - 1), x - std::floor(x)};
}

std::vector<halpha_column> halpha_columns(const intensity_map& halpha, int level, int n) {
    std::vector<halpha_column> columns(static_cast<size_t>(n));
    if (halpha.loaded)
        for (int k = 0; k < n; ++k) columns[size_t(k)] = halpha_column_at(halpha, level, k, n);
    return columns;
}

halpha_row halpha_row_at(const intensity_map& halpha, int face, int level, int row, int n) {
    if (!halpha.loaded) return {};
    const int g = halpha.size >> level;
    const float y = float(row) / float(n) * float(g);
    const int y0 = std::max(0, int(y));
    const float* face_start = &halpha.levels[level][size_t(face) * g * g];
    return {face_start + size_t(std::min(y0, g - 1)) * g, face_start + size_t(std::min(y0 + 1, g - 1)) * g,
            y - std::floor(y)};
}

// The face parameters as each texel applies them.
struct texel_rule {
    float halpha_weight;
    float scale[3];  // brightness times colour factor
    bool grey_scale;
};

texel_rule rule_of(const milkyway_face_params& p) {
    return {p.halpha_weight,
            {p.brightness * p.colour_factor[0], p.brightness * p.colour_factor[1],
             p.brightness * p.colour_factor[2]},
            p.grey_scale};
}

// `star`: the texel's three stellar values, null without a stellar map.
void texel_colour(const float* star, const halpha_row& h, const halpha_column& x, const texel_rule& rule,
                  float rgb[3]) {
    for (int c = 0; c < 3; ++c) rgb[c] = star ? star[c] : 0.0f;
    if (h.top) {
        const float top = h.top[x.x0] * (1 - x.fx) + h.top[x.x1] * x.fx;
        const float bottom = h.bottom[x.x0] * (1 - x.fx) + h.bottom[x.x1] * x.fx;
        rgb[0] += rule.halpha_weight * (top * (1 - h.fy) + bottom * h.fy);
    }
    for (int c = 0; c < 3; ++c) rgb[c] *= rule.scale[c];
    if (rule.grey_scale) rgb[0] = rgb[1] = rgb[2] = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
}

const float* star_texel(const intensity_map& stars, int face, int level, int row, int column) {
    if (!stars.loaded) return nullptr;
    const int n = stars.size >> level;
    return &stars.levels[level][((size_t(face) * n + row) * n + column) * stars.channels];
}

}  // namespace

void milkyway_texel(const intensity_map& stars, const intensity_map& halpha, int face, int level, int n,
                    int row, int column, const milkyway_face_params& p, float rgb[3]) {
    const halpha_column x = halpha.loaded ? halpha_column_at(halpha, level, column, n) : halpha_column{};
    texel_colour(star_texel(stars, face, level, row, column), halpha_row_at(halpha, face, level, row, n), x,
                 rule_of(p), rgb);
}

void compute_milkyway_face_level(const intensity_map& stars, const intensity_map& halpha, int face, int level,
                                 int n, const milkyway_face_params& p, std::vector<uint8_t>& bytes) {
    const std::array<uint8_t, srgb_table_size>& to_byte = srgb_byte_table();
    bytes.resize(size_t(n) * n * 3);
    const std::vector<halpha_column> columns = halpha_columns(halpha, level, n);
    // Local copies: the byte stores may alias anything, and would have the parameters read again per texel.
    const texel_rule rule = rule_of(p);
    const int star_step = stars.channels;
    uint8_t* out = bytes.data();
    for (int i = 0; i < n; ++i) {
        const float* star_row = star_texel(stars, face, level, i, 0);
        const halpha_row h = halpha_row_at(halpha, face, level, i, n);
        for (int k = 0; k < n; ++k, out += 3) {
            float rgb[3];
            texel_colour(star_row ? star_row + size_t(k) * star_step : nullptr, h, columns[size_t(k)], rule,
                         rgb);
            for (int c = 0; c < 3; ++c) out[c] = to_byte[size_t(srgb_table_index(rgb[c]))];
        }
    }
}
