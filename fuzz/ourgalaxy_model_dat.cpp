#include <cmath>
#include <cstring>
#include <vector>

#include "deepsky/galaxy_model.h"
#include "fuzz_input.h"

namespace {

// The input stands for each map's header and first values; the rest of a map is zeros, so that
// every run reaches the star lists without the fuzzer growing two megabytes of floats.
constexpr size_t MAP_INPUT = 8 + 256;
constexpr size_t MAP_BYTES = 8 + sizeof(float) * GALAXY_MAP_SIZE * GALAXY_MAP_SIZE;

std::vector<uint8_t> padded(const uint8_t* data, size_t size) {
    if (size < 2 * MAP_INPUT) return {data, data + size};
    std::vector<uint8_t> file(2 * MAP_BYTES, 0);
    std::memcpy(file.data(), data, MAP_INPUT);
    std::memcpy(file.data() + MAP_BYTES, data + MAP_INPUT, MAP_INPUT);
    file.insert(file.end(), data + 2 * MAP_INPUT, data + size);
    return file;
}

}  // namespace

// A model that loads has both maps whole and star lists of finite points.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes = padded(data, size);
    const unique_file file = open_scratch_file(bytes.data(), bytes.size(), "rb");
    if (!read_galaxy_model(file.get())) return 0;
    if (galaxy_emission_map.size() != size_t(GALAXY_MAP_SIZE) * GALAXY_MAP_SIZE ||
        galaxy_dust_map.size() != galaxy_emission_map.size())
        require_finite(NAN, "a map of the wrong size");
    for (const auto& list : galaxy_star_lists)
        for (const vector3<float>& p : list) require_finite(double(p.x) + p.y + p.z, "a model star");
    return 0;
}
