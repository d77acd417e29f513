/*
 * Writes the fuzz input as an asterisms file, loads it, and checks every label position and line
 * point the map then holds.
 */
#include "fuzz_input.h"
#include "guides/asterisms.h"

// Fixed points and label positions must be finite whatever the file holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Emptied first so entries from an earlier input are not checked again.
    asterism_map.clear();
    load_asterisms_json(write_scratch_file("asterisms.json", data, size));
    for (const auto& [group, entries] : asterism_map)
        for (const auto& [key, a] : entries) {
            require_finite(a.label_position.x + a.label_position.y + a.label_position.z, "a label position");
            for (const kvl_space_line& line : a.lines)
                for (const kvl_space_point& p : line)
                    require_finite(p.position.x + p.position.y + p.position.z, "a fixed point");
        }
    return 0;
}
