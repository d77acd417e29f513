#include "deepsky/globular_clusters.h"
#include "fuzz_input.h"

// Every member the model keeps has a finite offset, size and colour strength.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rb");
    if (!read_gc_model(file.get(), 12.5f)) return 0;
    for (const auto& list : cluster_model_stars)
        for (const cluster_model_star& s : list) {
            require_finite(double(s.offset.x) + s.offset.y + s.offset.z, "a member offset");
            require_finite(double(s.sprite_size) + s.max_component + s.temperature,
                           "a member's size or colour");
        }
    return 0;
}
