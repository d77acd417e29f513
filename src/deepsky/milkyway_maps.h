#pragma once
// The all-sky intensity maps the computed Milky Way faces are made of: a three-colour stellar map and
// a one-channel H-alpha map, each six cube faces kept as a seven-level float pyramid. Read once by
// the loading sequence on the main thread, then only read.
#include <cstdio>
#include <vector>

#include "formats/paths.h"

constexpr int INTENSITY_MAP_LEVELS = 7;
constexpr int INTENSITY_MAP_MIN_SIZE = 64;
constexpr int INTENSITY_MAP_MAX_SIZE = 2048;

// Every stored value is the file's value times this.
float intensity_map_scale();

struct intensity_map {
    int size = 0;      // N of level 0; level j is N >> j
    int channels = 0;  // 3 for the stellar map, 1 for H-alpha
    // Level j: 6 faces x (N>>j) rows x (N>>j) columns x channels, face-major.
    std::vector<float> levels[INTENSITY_MAP_LEVELS];
    bool loaded = false;
};

// Reads a map file (four ignored bytes, then one zlib stream of N and the faces) into `map`. False,
// with the map emptied, when the stream is corrupt or short, a value is not finite once scaled, or
// N is not a multiple of 64 in 64..2048 that the file can hold.
bool read_intensity_map(FILE* file, int channels, intensity_map& map);

// Fills exactly `length` bytes of `destination` from the stream, refilling its input from `file`.
// False when the stream ends, breaks or the file runs out first.
struct z_stream_s;
bool inflate_read(z_stream_s& stream, unsigned char* chunk, unsigned chunk_size, unsigned char* destination,
                  size_t length, FILE* file);

extern intensity_map gaia_map;
extern intensity_map halpha_map;
// The face size of the computed faces: the stellar map's N once read, 2048 before.
int milkyway_face_size();
void load_gaia_mw_map(const directory_slot& data);
void load_halpha_map(const directory_slot& data);
