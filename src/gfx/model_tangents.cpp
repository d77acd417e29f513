/*
 * Computes per-vertex tangents for normal mapping. Each whole face gives one unit direction from
 * its first three corners, and that direction is added to every corner of the face. Each vertex's
 * sum is then normalised and freed of its component along the vertex normal. mesh.tangents and
 * mesh.normals must already hold vertex_count entries, as allocate leaves them.
 */
#include "gfx/model_tangents.h"

#include <cmath>

namespace {

using vec3 = vector3<float>;

// Zero for a zero or non-finite length, so that no NaN reaches the vertex data.
vec3 unit_or_zero(const vec3& v) {
    const float length = v.norm();
    if (!(length > 0.0f) || !std::isfinite(length)) return {};
    return v / length;
}

vec3 face_tangent(const model_mesh& mesh, const int* corner) {
    const vec3& p0 = mesh.positions[corner[0]];
    const vec3& p1 = mesh.positions[corner[1]];
    const vec3& p2 = mesh.positions[corner[2]];
    const vector2<float>& c0 = mesh.tex_coords[corner[0]];
    const vector2<float>& c1 = mesh.tex_coords[corner[1]];
    const vector2<float>& c2 = mesh.tex_coords[corner[2]];
    // For corners (0,0,0), (1,0,0) and (0,1,0) with texture coordinates (0,0), (1,0) and (0,1), t
    // = (1,0,0): the edge along which the second texture coordinate stays 0.
    const vec3 t = p0 * (c1.y - c2.y) + p1 * (c2.y - c0.y) + p2 * (c0.y - c1.y);
    if (t.norm() >= 1e-5f) return unit_or_zero(t);
    const vec3 s = p0 * (c1.x - c2.x) + p1 * (c2.x - c0.x) + p2 * (c0.x - c1.x);
    // When neither texture coordinate varies across the face enough to give a direction, the first
    // edge is used.
    if (s.norm() < 1e-5f) return unit_or_zero(p1 - p0);
    // Falls back to s crossed with the first corner's normal.
    return unit_or_zero(cross(s / s.norm(), mesh.normals[corner[0]]));
}

void accumulate(const model_mesh& mesh, const std::vector<int>& indices, size_t corners,
                std::vector<vec3>& sums) {
    // Stops before an incomplete last face; indices are not range-checked.
    for (size_t i = 0; i + corners <= indices.size(); i += corners) {
        const vec3 t = face_tangent(mesh, &indices[i]);
        // Every corner gets the same unit direction, so faces count equally whatever their area.
        for (size_t k = 0; k < corners; ++k) sums[indices[i + k]] += t;
    }
}

}  // namespace

void compute_model_tangents(model_mesh& mesh) {
    std::vector<vec3> sums(size_t(mesh.vertex_count));
    for (const faces& group : mesh.groups) {
        accumulate(mesh, group.triangles, 3, sums);
        accumulate(mesh, group.quads, 4, sums);
    }
    for (size_t i = 0; i < sums.size(); ++i) {
        const vec3 t = unit_or_zero(sums[i]);
        const vec3& n = mesh.normals[i];
        // cross(cross(n, t), n) is t minus its part along n, scaled by n's squared length, so the
        // result is perpendicular to the normal before normalisation.
        mesh.tangents[i] = unit_or_zero(cross(cross(n, t), n));
    }
}
