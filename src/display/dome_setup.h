#pragma once
#include "core/vector.h"

struct dome_master_config;
struct kvl_scene;
struct kvl_window;

// Dome and cube-face set-up of a scene (no GL call).
void init_dome_master(kvl_scene& scene);
void init_cube_faces(kvl_scene& scene);
// The dome-master buffer.
void init_dome_master_buffer();
// The window drawn through a cols x rows mesh made from its projector for the dome of `cfg`.
void set_projector_mesh(kvl_window& window, int cols, int rows, const dome_master_config& cfg);
// The dome's faces recomputed for a new viewpoint.
void set_dome_viewpoint(kvl_scene& scene, const vector3<float>& viewpoint);
