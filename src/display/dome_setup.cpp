// The dome and cube-face set-up of scenes and the shared face buffer.
#include <GL/glew.h>

#include "display/cube_faces.h"
#include "display/display_layout.h"
#include "gfx/gl_context_setup.h"

// Marks the window distorted, which sends its scene off-screen, then sizes the mesh before it is
// filled from the window's projector and the dome radius.
void set_projector_mesh(kvl_window& window, int cols, int rows, const dome_master_config& cfg) {
    window.distorted = true;
    window.mesh.resize(cols, rows);
    calc_projector_distortion_mesh(window.mesh, window.projector, cfg.dome_radius);
}

void init_dome_master(kvl_scene& scene) {
    // A scene without windows gets no dome.
    if (scene.windows.empty()) return;
    const dome_master_config& cfg = scene.dome_master;
    // A single window builds the dome through that window's own projector, and no mesh is needed.
    if (scene.windows.size() == 1) {
        scene.dome.init(cfg, scene.windows[0].projector);
        return;
    }
    // Several projectors share one centred dome master, each warping it through its own mesh.
    scene.dome.init(cfg, dome_projector_config{});
    for (kvl_window& window : scene.windows)
        set_projector_mesh(window, cfg.distortion_map_size, cfg.distortion_map_size, cfg);
}

void init_cube_faces(kvl_scene& scene) {
    if (scene.windows.empty()) return;
    const auto& c = global_settings.configuration;
    const int S = cube_face_buffer_size();
    // Six faces, each with a 33 x 33 mesh. Both frusta have edges equal to their front distance,
    // giving a square 90-degree view, and they meet at MidZ without overlap.
    for (int i = 0; i < 6; ++i) {
        kvl_cube_face& f = scene.equirect.faces[size_t(i)];
        f.init(i, 33, 33);
        f.near_frustum = frustum(-c.near_z, c.near_z, -c.near_z, c.near_z, c.near_z, c.mid_z);
        f.far_frustum = frustum(-c.mid_z, c.mid_z, -c.mid_z, c.mid_z, c.mid_z, c.far_z);
        f.viewport[0] = f.viewport[1] = 0;
        // Each face renders into the whole S x S shared buffer.
        f.viewport[2] = f.viewport[3] = S;
    }
    calc_equirectangular_meshes(scene.equirect.faces);
}

void set_dome_viewpoint(kvl_scene& scene, const vector3<float>& viewpoint) {
    // Writes the dome's own config, not scene.dome_master, then recomputes the face meshes for it.
    scene.dome.config.viewpoint_x = viewpoint.x;
    scene.dome.config.viewpoint_y = viewpoint.y;
    scene.dome.config.viewpoint_z = viewpoint.z;
    scene.dome.calc_face_meshes();
}

void init_dome_master_buffer() {
    // Without framebuffer support no buffer is created.
    if (!fbo_supported) return;
    const int S = cube_face_buffer_size();
    cube_face_buffer.create(COLOR_TEXTURE, S, S, true, false);
}
