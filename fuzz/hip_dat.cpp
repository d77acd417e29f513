#include "deepsky/star_catalogue.h"
#include "fuzz_input.h"

// Every star the binary catalogue keeps has a finite position, brightness and sprite cell.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rb");
    load_hip_stars(file.get());
    for (const kvl_star& s : stars) {
        require_finite(s.position.x + s.position.y + s.position.z, "a star position");
        require_finite(double(s.luminosity) + s.sqrt_luminosity, "a star luminosity");
        require_finite(double(s.sprite_u0) + s.sprite_u1, "a star sprite cell");
    }
    return 0;
}
