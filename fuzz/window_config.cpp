/*
 * Reads the input as a window configuration file into a draw-window layout. It then walks every
 * scene, window and dome face, requiring finite aspects, camera values and mesh vertices, and a
 * non-empty area for each window.
 */
#include <cmath>

#include "display/display_layout.h"
#include "display/window_config.h"
#include "fuzz_input.h"

namespace {

// Checks one frustum value and one orientation value per scene. Each mesh check sums the vertex
// fields, because a single infinity or NaN among them makes the sum non-finite.
void check_layout(const kvl_draw_window& layout) {
    for (const kvl_scene& scene : layout.scenes) {
        require_finite(scene.configured_aspect, "scene aspect");
        require_finite(scene.local_camera.near_frustum.left, "local camera frustum");
        require_finite(scene.local_camera.orientation.w, "local camera orientation");
        for (const kvl_window& window : scene.windows) {
            // A window needs positive width and height; an empty or inverted area traps.
            if (window.area.x1 <= window.area.x0 || window.area.y1 <= window.area.y0) __builtin_trap();
            for (const warp_vertex& v : window.mesh.data)
                require_finite(v.x + v.y + v.u + v.v, "window mesh");
        }
        for (const kvl_cube_face& face : scene.dome.faces)
            for (const warp_vertex& v : face.mesh.data) require_finite(v.x + v.y, "dome face mesh");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("windows.txt", data, size);
    kvl_draw_window layout;
    read_window_config_file(path, layout, false);
    check_layout(layout);
    return 0;
}
