#pragma once
// Linear light to display values and back through two tables of the IEC 61966-2-1 (sRGB) transfer
// function sampled at 5001 points, in place of a power function per colour component.
//
// The tables are built on first use, which comes on the main thread during start-up before any
// other thread runs; afterwards they are only read.

constexpr int srgb_table_size = 5001;

extern float srgb_encode_table[srgb_table_size];  // linear -> sRGB
extern float srgb_decode_table[srgb_table_size];  // sRGB -> linear
extern bool srgb_tables_ready;

// Builds both tables once; later calls do nothing.
void init_srgb_tables();

// The table entry of a value in 0..1: value x 5000 truncated toward zero, limited to 0..5000. NaN
// and negative values give 0. Inline: it runs per colour component of whole textures.
inline int srgb_table_index(float value) {
    // Compared in float first: converting NaN or a huge value to int is undefined.
    const float scaled = value * 5000.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 5000.0f) return 5000;
    return int(scaled);
}

float srgb_encode(float linear);
float srgb_decode(float encoded);

// The red, green and blue components, each through the encode table.
void color_linear_to_srgb(float rgb[3]);
