/*
 * Fills the sRGB encode and decode tables and looks values up in them; each lookup builds the
 * tables first while srgb_tables_ready is false.
 */
#include "gfx/srgb_tables.h"

#include <cmath>

float srgb_encode_table[srgb_table_size];
float srgb_decode_table[srgb_table_size];
bool srgb_tables_ready = false;

void init_srgb_tables() {
    if (srgb_tables_ready) return;
    for (int i = 0; i < srgb_table_size; ++i) {
        // Entry i samples x = i / 5000, so entry 5000 is 1.0. For example, i = 10 gives x = 0.002,
        // on the linear segment: 0.02584.
        const float x = float(i) / 5000.0f;
        srgb_encode_table[i] = x <= 0.0031308f ? 12.92f * x : 1.055f * std::pow(x, 1.0f / 2.4f) - 0.055f;
        srgb_decode_table[i] = x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
    }
    srgb_tables_ready = true;
}

float srgb_encode(float linear) {
    init_srgb_tables();
    return srgb_encode_table[srgb_table_index(linear)];
}

float srgb_decode(float encoded) {
    init_srgb_tables();
    return srgb_decode_table[srgb_table_index(encoded)];
}

void color_linear_to_srgb(float rgb[3]) {
    for (int c = 0; c < 3; ++c) rgb[c] = srgb_encode(rgb[c]);
}
