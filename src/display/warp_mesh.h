#pragma once
// Warp meshes: a grid of (x, y, u, v) vertices drawn as textured strips, bending a picture into another
// geometry (window distortion, a projector inside the dome, cube faces into their maps).
#include <cstddef>
#include <vector>

#include "formats/dome_config.h"
#include "gfx/image.h"

struct warp_vertex {
    float x = 0, y = 0, u = 0, v = 0;
};

// Mesh sides a file may ask for: two at least (the build steps divide by cols - 1 and rows - 1), and
// not so many that the vertices cannot be held.
constexpr int warp_mesh_min_side = 2, warp_mesh_max_side = 1024;
bool warp_mesh_side_allowed(int side);

struct warp_mesh {
    int cols = 0, rows = 0;
    std::vector<warp_vertex> data;  // row by row: column c of row r at c + r * cols

    // False (mesh unchanged) for a side that is not allowed.
    bool resize(int new_cols, int new_rows);
    void clear();
    bool empty() const { return cols < 2 || rows < 2; }
    warp_vertex& at(int c, int r) { return data[size_t(c + r * cols)]; }
    const warp_vertex& at(int c, int r) const { return data[size_t(c + r * cols)]; }
    // The sized mesh filled from a distortion image (RGB or RGBA, bottom row first); without one, the
    // identity mesh.
    void build_from_distortion_map(const image* map);
    // Column strips with the current texture; a vertex 3 or more right of its neighbour in the next
    // column is drawn 4 to the left (the seam of an equirectangular map).
    void draw() const;
};

// The texture coordinate a distortion pixel encodes: 12 bits per axis, the nibbles of red giving the
// integer parts of 16u and 16(1 - v), blue and green the fractions.
void decode_distortion_pixel(unsigned char r, unsigned char g, unsigned char b, double& u, double& v);
// The sized mesh filled for a projector of a dome of radius `dome_radius`: each vertex puts the
// dome-master texel it carries where the projector must show it.
void calc_projector_distortion_mesh(warp_mesh& mesh, const dome_projector_config& projector,
                                    float dome_radius);
// The x the seam rule draws vertex (c, r) at, given its neighbour's x in column c + 1.
float seam_x(float x, float next_x);
