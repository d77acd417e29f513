#include "deepsky/nearby_galaxies.h"
#include "fuzz_input.h"

// The records as read_nearby_galaxies reads them, without the scene objects it registers for each;
// an accepted galaxy has a finite place and size and an atlas cell.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rb");
    nearby_galaxy2 g;
    for (int result; (result = read_nbg_record(file.get(), g)) >= 0;) {
        if (result == 0) continue;
        require_finite(double(g.position.x) + g.position.y + g.position.z, "a galaxy position");
        require_finite(g.radius, "a galaxy radius");
        if (g.image_class < 0 || g.image_class > 7) require_finite(NAN, "an atlas cell");
    }
    return 0;
}
