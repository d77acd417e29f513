/*
 * Builds the client-side arrays for the shared UV spheres and the ring band, without GL. Both are
 * laid out as a grid of rows, and row_strips joins each pair of neighbouring rows with one
 * triangle strip. A sphere's rows run from theta 0 at the +z pole to pi, and its columns from phi
 * 0 to 2 pi, so its last column lies on its first with u = 1 instead of 0. The band's rows are
 * rings running from the inner radius to the outer one.
 */
#include "gfx/shared_mesh_geometry.h"

#include <cmath>
#include <numbers>

static_assert(sizeof(vector2<float>) == 8, "texture coordinates go to GL as packed pairs");

namespace {

// Strips between consecutive rows of `width` points: row r and row r + 1 alternately.
std::vector<std::uint16_t> row_strips(int rows, int width) {
    std::vector<std::uint16_t> indices;
    // There are rows - 1 strips of 2 width indices each. For n = 256 that is 255 x 512 = 130560
    // indices.
    indices.reserve(std::size_t(rows - 1) * 2 * width);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < width; ++c) {
            // Indices are narrowed to 16 bits. The largest one, rows x width - 1, fits for a 256 x
            // 256 sphere (65535) and for the band (30 x 181 - 1 = 5429).
            indices.push_back(std::uint16_t(r * width + c));
            indices.push_back(std::uint16_t((r + 1) * width + c));
        }
    }
    return indices;
}

}  // namespace

sphere_geometry make_sphere_geometry(int n) {
    sphere_geometry mesh;
    // With n = 1, last would be 0 and the angles below would divide by it.
    if (n < 2 || n > 256) return mesh;
    mesh.n = n;
    mesh.positions.reserve(std::size_t(n) * n);
    mesh.tex_coords.reserve(std::size_t(n) * n);
    // Dividing by n - 1 puts the last row exactly at theta = pi and the last column at phi = 2 pi.
    const double last = n - 1;
    for (int r = 0; r < n; ++r) {
        // Angles in double precision, their sines and cosines in single.
        const float theta = float(std::numbers::pi * r / last);
        const float sin_theta = std::sin(theta), cos_theta = std::cos(theta);
        for (int c = 0; c < n; ++c) {
            const float phi = float(2 * std::numbers::pi * c / last);
            mesh.positions.push_back({sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta});
            // u runs from 0 to 1 across the columns, and v runs from 1 at row 0 down to 0. For n =
            // 3, the middle row has v = 0.5.
            mesh.tex_coords.push_back({float(c / last), float(1 - r / last)});
        }
    }
    mesh.indices = row_strips(n, n);
    return mesh;
}

ring_band_geometry make_ring_band_geometry(float inner, float outer) {
    ring_band_geometry band;
    band.positions.reserve(RING_BAND_RINGS * RING_BAND_POINTS);
    band.tex_coords.reserve(RING_BAND_RINGS * RING_BAND_POINTS);
    const int segments = RING_BAND_POINTS - 1;
    for (int i = 0; i < RING_BAND_RINGS; ++i) {
        // t is 0 on ring 0 and 1 on ring 29, and the radius follows t linearly from inner to
        // outer.
        const float t = float(i) / float(RING_BAND_RINGS - 1);
        const float rho = inner + (outer - inner) * t;
        // k runs to segments inclusive, which gives 181 points per ring at 2-degree steps.
        for (int k = 0; k <= segments; ++k) {
            // The closing point is at the single-precision 2 pi, so it meets the first one.
            const float angle = float(2 * std::numbers::pi * k / segments);
            band.positions.push_back({rho * std::cos(angle), rho * std::sin(angle), 0.0f});
            band.tex_coords.push_back(t);
        }
    }
    band.indices = row_strips(RING_BAND_RINGS, RING_BAND_POINTS);
    return band;
}
