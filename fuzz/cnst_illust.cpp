#include <cmath>

#include "fuzz_input.h"
#include "guides/constellation_illustrations.h"

// Every direction an illustration keeps must be finite whatever the file holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    illustration_map.clear();
    const unique_file file = open_scratch_file(data, size, "rb");
    while (read_constellation_illustrations(file.get())) {
    }
    for (const auto& [key, polylines] : illustration_map)
        for (const auto& line : polylines)
            for (const vector3<float>& p : line) require_finite(p.x + p.y + p.z, "an illustration direction");
    return 0;
}
