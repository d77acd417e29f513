#include "deepsky/globular_clusters.h"
#include "formats/key_data.h"
#include "fuzz_input.h"

// The records as load_globular_clusters reads them, without the scene objects it registers for
// each; an accepted cluster has a finite place, size and colour.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    for (key_data record = read_key_data(file.get()); !record.key.empty();
         record = read_key_data(file.get())) {
        globular_cluster c;
        if (!globular_cluster_from_values(record.key, record.values, c)) continue;
        require_finite(double(c.position.x) + c.position.y + c.position.z, "a cluster position");
        require_finite(c.radius, "a cluster radius");
        require_finite(double(c.color[0]) + c.color[1] + c.color[2], "a cluster colour");
    }
    return 0;
}
