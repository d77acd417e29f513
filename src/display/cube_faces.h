#pragma once
// Cube faces around the eye: each an ordinary 90-degree view rendered into the shared face buffer and
// warped through its mesh into the dome master's fisheye or the equirectangular map. Set up once at
// start-up; a new eye distance recomputes the dome's face meshes.
#include <array>

#include "core/quaternion.h"
#include "core/vector.h"
#include "display/warp_mesh.h"
#include "formats/dome_config.h"
#include "gfx/camera_types.h"
#include "gfx/frame_buffer.h"
#include "gfx/kvl_draw_struct.h"

struct cube_face_direction {
    vector3<float> forward, up;
};
// +x, -x, +y, -y, +z, -z; up +z for the side faces, -y for the last two.
extern const std::array<cube_face_direction, 6> cube_face_directions;

struct kvl_cube_face {
    vector3<float> right, up, forward;
    frustum near_frustum, far_frustum;
    int viewport[4] = {0, 0, 0, 0};        // x0, y0, x1, y1 in the face buffer
    float texture_rect[4] = {0, 0, 1, 1};  // u_min, v_min, u_max, v_max
    quaternion<float> orientation;         // the face camera's axes into the cube frame
    kvl_draw_struct view;
    warp_mesh mesh;

    // Axes and orientation of face `index`, its mesh sized (contents left to the caller).
    void init(int index, int cols, int rows);
};

struct gl_dome_master {
    std::array<kvl_cube_face, 5> faces;
    dome_master_config config;
    dome_projector_config projector;

    void init(const dome_master_config& cfg, const dome_projector_config& proj);
    // Where each face texel lands in the fisheye seen by the projector from the viewpoint.
    void calc_face_meshes();
};

struct equirectangular_map {
    std::array<kvl_cube_face, 6> faces;
};

// The face buffer shared by every cube face of every scene; [DomeMaster] BufferSize square.
extern gl_frame_buffer cube_face_buffer;
int cube_face_buffer_size();

// The rotation whose matrix has the columns a, b and c.
quaternion<float> quaternion_from_columns(const vector3<float>& a, const vector3<float>& b,
                                          const vector3<float>& c);
void calc_equirectangular_meshes(std::array<kvl_cube_face, 6>& faces);
