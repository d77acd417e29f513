#pragma once

struct kvl_scene;

// Dome and cube-face set-up of a scene (no GL call).
void init_dome_master(kvl_scene& scene);
void init_cube_faces(kvl_scene& scene);
// The dome-master buffer.
void init_dome_master_buffer();
