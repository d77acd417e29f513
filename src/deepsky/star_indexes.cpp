/*
 * Holds the star octree, the six face quadtrees and the list of star object indices, and turns a
 * view's world cull planes into float planes for collecting star object indices from these trees.
 * Every query passes only the first five planes of the six given. For a face quadtree, the planes
 * are first rewritten in that face's coordinates. star_index_builds, counted by build_star_octree,
 * serves as the catalogue version.
 */
#include "deepsky/star_indexes.h"

octree<float> star_octree;
quadtree<float> star_face_quadtrees[6];
std::vector<int> all_star_objects;
uint64_t star_index_builds = 0;

namespace {

vector3<float> narrowed(const vector3<double>& v) {
    return {float(v.x), float(v.y), float(v.z)};
}

cull_planes<float> world_planes(const vector3<double> normals[6], const double offsets[6], int count) {
    cull_planes<float> planes;
    planes.count = count;
    // Copies count planes, narrowing each normal and offset from double to float.
    for (int i = 0; i < count; ++i) planes.set(i, narrowed(normals[i]), float(offsets[i]));
    return planes;
}

}  // namespace

const std::vector<int>& all_star_object_list() {
    return all_star_objects;
}

uint64_t star_catalogue_version() {
    return star_index_builds;
}

bool star_octree_outside(const vector3<double> normals[6], const double offsets[6]) {
    if (!star_octree.root) return true;
    const auto& root = *star_octree.root;
    // A negative class means the root box lies wholly outside; with no tree, the view is also
    // treated as outside, so callers collect nothing.
    return classify_node(world_planes(normals, offsets, 5), root.centre, root.size) < 0;
}

void collect_octree_stars(const vector3<double> normals[6], const double offsets[6], std::vector<int>& out) {
    if (star_octree.root) star_octree.root->make_draw_objects_list(world_planes(normals, offsets, 5), out);
}

// With p = u a + v b + n c - (u ou + v ov + n on) for face coordinates (a, b, c), a world plane
// N . p + d becomes (N.u, N.v, N.n) . (a, b, c) + d - N.(u ou + v ov + n on).
cull_planes<float> planes_in_face_frame(const quadtree<float>& tree, const vector3<double> normals[6],
                                        const double offsets[6], int count) {
    // The face origin in world coordinates. Example: the plane z + 0 on a face whose normal is z,
    // with offset_n 2, gets face normal (0, 0, 1) and offset 0 - 2, so it becomes c - 2.
    const vector3<float> shift =
        tree.axis_u * tree.offset_u + tree.axis_v * tree.offset_v + tree.normal * tree.offset_n;
    cull_planes<float> planes;
    planes.count = count;
    for (int i = 0; i < count; ++i) {
        const vector3<float> n = narrowed(normals[i]);
        const vector3<float> face_normal{dot(n, tree.axis_u), dot(n, tree.axis_v), dot(n, tree.normal)};
        planes.set(i, face_normal, float(offsets[i]) - dot(n, shift));
    }
    return planes;
}

void collect_face_stars(int face, const vector3<double> normals[6], const double offsets[6],
                        std::vector<int>& out) {
    // An out-of-range face appends nothing.
    if (face < 0 || face >= 6) return;
    const quadtree<float>& tree = star_face_quadtrees[face];
    if (tree.root) tree.root->make_draw_objects_list(planes_in_face_frame(tree, normals, offsets, 5), out);
}
