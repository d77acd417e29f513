#include "fuzz_input.h"
#include "surface/topography.h"

// A sphere that loads answers a height everywhere, including at the patch edges and the poles.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rb");
    TopoSphere sphere;
    if (!load_topo_sphere(sphere, file.get())) return 0;
    for (const TopoPatch& p : sphere.patches) {
        require_finite(double(p.center.x) + p.center.y + p.center.z + p.size, "a patch centre");
        topo_patch_height_at(p, p.lon0, p.lat0);
        topo_patch_height_at(p, p.lon1, p.lat1);
    }
    for (float lat : {-90.0f, -45.5f, 0.0f, 30.25f, 90.0f})
        for (float lon : {-180.0f, -90.5f, 0.0f, 123.4f, 180.0f}) sphere.height_at(lon, lat);
    return 0;
}
