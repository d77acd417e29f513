/*
 * Reads the fuzz input as a binary intensity map and checks each level of one that loads.
 */
#include <cmath>

#include "deepsky/milkyway_maps.h"
#include "fuzz_input.h"

// Every level of a map that loads is whole and finite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rb");
    intensity_map map;
    if (!read_intensity_map(file.get(), 3, map)) return 0;
    for (int j = 0; j < INTENSITY_MAP_LEVELS; ++j) {
        // n halves per level: size 64 at level 2 gives 16, so 4608 values.
        const size_t n = size_t(map.size >> j);
        // NaN never passes the check, so a level of the wrong length is reported.
        if (map.levels[j].size() != 6 * n * n * 3) require_finite(NAN, "a level of the wrong size");
        for (float v : map.levels[j]) require_finite(v, "a value of the stellar map");
    }
    return 0;
}
