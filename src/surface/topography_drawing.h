#pragma once
// The relief of a topography sphere with level of detail, and the pure steps it is made of.
#include "gfx/camera_types.h"
#include "surface/topography.h"

// Column-major model-view matrix of the body's unit sphere.
struct topo_matrix {
    float m[16];
};

// Whether all four corners face away from the eye.
bool patch_faces_away(const topo_matrix& m, const TopoPatch& patch);
// Whether all four corners lie outside one plane of the frustum.
bool patch_outside_frustum(const topo_matrix& m, const TopoPatch& patch, const frustum& f);
// The level drawn for a patch of squared apparent size `a` (radians squared); never below 0.
int choose_patch_level(float a, int last_level, bool low_res);
// The level's positions and normals into the scratch grids; the vertex (row, column) of the last build.
void build_vertices(const PatchGrid& grid, float height_scale);
vector3<float> built_vertex(int row, int column);
vector3<float> built_normal(int row, int column);
// The level as triangle strips, or as (ny + 1) + (nx + 1) line strips; the number of strips issued.
int draw_patch_grid(const PatchGrid& grid, float height_scale, bool wireframe);
// The sphere with the current model-view matrix; the number of patches drawn (0 for a plain sphere).
int draw_lod(const TopoSphere& sphere, const frustum& f, bool wireframe, bool low_res);
struct kvl_draw_struct;
// The patches of a topography sphere at their level of detail.
void draw_topography_lod(TopoSphere* topography, const kvl_draw_struct& context, int detail);
