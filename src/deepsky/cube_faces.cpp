/*
 * Describes each of the six cube faces by two in-face axes and the direction of its centre.
 * init_face_quadtree gives a quadtree that face's projection frame and a root box of
 * ±FACE_HALF_SIDE, and direction_face finds the face a ray from the origin crosses and the point
 * where it crosses, in the same coordinates.
 */
#include <cmath>

#include "deepsky/point_trees.h"

// For faces 0 to 4, u × v equals the centre; for example, (0,1,0) × (0,0,1) = (1,0,0).
const cube_face cube_faces[6] = {
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
};

// The normal is u x v, which for the -z face points away from its centre; the offsets put the
// face's centre at the origin of its coordinates either way.
void init_face_quadtree(quadtree<float>& tree, int face) {
    const cube_face& f = cube_faces[face];
    tree.axis_u = f.u;
    tree.axis_v = f.v;
    tree.normal = cross(f.u, f.v);
    const vector3<float> c = f.centre * FACE_HALF_SIDE;
    tree.offset_u = -dot(f.u, c);
    tree.offset_v = -dot(f.v, c);
    tree.offset_n = -dot(tree.normal, c);
    // This box covers the same ±FACE_HALF_SIDE range that direction_face returns.
    bbox2<float> box;
    box.empty = 0;
    box.x0 = box.y0 = -FACE_HALF_SIDE;
    box.x1 = box.y1 = FACE_HALF_SIDE;
    tree.root = std::make_unique<quadtree_node<float>>(nullptr, box);
}

std::optional<face_point> direction_face(const vector3<double>& p) {
    const double length = std::sqrt(dot(p, p));
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    const vector3<double> r = p * (1 / length);
    for (int face = 0; face < 6; ++face) {
        const cube_face& f = cube_faces[face];
        const vector3<double> n = widened(cross(f.u, f.v)), e = widened(f.centre);
        const double rn = dot(r, n);
        // A ray almost parallel to the face plane is skipped, so t cannot blow up.
        if (std::abs(rn) < 0.001) continue;
        const double t = dot(n, e) / rn;
        if (t < 0) continue;
        const vector3<double> q = r * t - e;
        const double a = dot(widened(f.u), q), b = dot(widened(f.v), q);
        // Faces are tried in order and the first hit wins, so a point on an edge goes to the lower
        // face; (1,0,0) gives t = 1, q = 0 and the centre (0,0) of face 0.
        if (a < -1 || a > 1 || b < -1 || b > 1) continue;
        return face_point{face, float(FACE_HALF_SIDE * a), float(FACE_HALF_SIDE * b)};
    }
    return std::nullopt;
}
