#include "fuzz_input.h"
#include "solar/ring_textures.h"

// What becomes the optical-depth texture must be finite whatever the file holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<float, RING_TEXELS> tau{};
    read_ring_tau_file(write_scratch_file("saturn_ring_tau.dat", data, size), tau);
    for (float value : tau) require_finite(ring_tau_texel(value), "an optical-depth texel");
    return 0;
}
