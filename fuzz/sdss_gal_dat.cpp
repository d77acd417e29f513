#include "deepsky/point_clouds.h"
#include "fuzz_input.h"

// Every block of every class holds finite points inside a finite box.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rb");
    load_sdss_galaxies(file.get());
    for (const auto& list : sdss_blocks)
        for (const point_block& block : list)
            for (const vector3<float>& p : block.points)
                require_finite(double(p.x) + p.y + p.z, "a catalogue point");
    return 0;
}
