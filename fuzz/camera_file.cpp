/*
 * Parses the fuzz input as camera file text and checks the orientation, position and, when
 * reported, frusta it leaves.
 */
#include <string>

#include "display/camera_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    render_camera camera;
    bool has_frustum = false;
    parse_glrc_file(std::string(reinterpret_cast<const char*>(data), size), camera, has_frustum);
    // One sum per vector: a NaN or infinity in any component carries into the sum.
    require_finite(camera.orientation.w + camera.orientation.x + camera.orientation.y + camera.orientation.z,
                   "camera orientation");
    require_finite(camera.position.x + camera.position.y + camera.position.z, "camera position");
    if (has_frustum) require_finite(camera.near_frustum.left + camera.far_frustum.top, "camera frusta");
    return 0;
}
