#pragma once
// The GL side of the shared meshes: one vertex array per sphere level and one for the ring band,
// each with attribute 0 the positions (3 floats), attribute 1 the texture coordinates (2 floats for
// the spheres, 1 for the band) and its 16-bit element buffer bound. Main thread only, with the
// context current.
#include "gfx/gl_vertex_array.h"
#include "gfx/shared_mesh_geometry.h"

// Level i holds the sphere of sphere_mesh_points(i) points per side; its strip r starts at byte
// 4 n r of the element buffer.
extern gl_vertex_array sphere_vertex_arrays[SPHERE_MESH_LEVELS];
// Strip i of the band starts at byte 2 RING_BAND_STRIP_INDICES i.
extern gl_vertex_array ring_vertex_array;

void build_sphere_mesh(int n, gl_vertex_array& vertex_array);
void build_all_sphere_meshes();
void build_ring_band_mesh(float inner, float outer);
// Deletes the vertex arrays and their buffers.
void release_shared_meshes();
