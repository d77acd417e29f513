#pragma once
// The point indexes the frame culls against the view volume: a regular grid of point blocks, an
// octree of positions and quadtrees over the faces of a cube. Nodes hold integer items chosen by
// their users (scene-object indices of stars); the users keep the points. Built once on the main
// thread, then only read: the traversals write nothing but the caller's output.
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/vector.h"

template <typename T>
struct bbox2 {
    uint8_t empty = 1;
    T x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

template <typename T>
struct tree_bbox3 {
    uint8_t empty = 1;
    vector3<T> min{}, max{};

    void expand(const vector3<T>& p) {
        if (empty) {
            min = max = p;
            empty = 0;
            return;
        }
        expand_axis(min.x, max.x, p.x);
        expand_axis(min.y, max.y, p.y);
        expand_axis(min.z, max.z, p.z);
    }
    static void expand_axis(T& lo, T& hi, T v) {
        if (v < lo)
            lo = v;
        else if (v > hi)
            hi = v;
    }
};

// The points of one cell of a block grid with their ids and bounds.
struct point_block {
    tree_bbox3<float> box;
    std::vector<vector3<float>> points;
    std::vector<int32_t> ids;

    void add_point(int32_t id, const vector3<float>& p) {
        box.expand(p);
        points.push_back(p);
        ids.push_back(id);
    }
};

// A regular grid of divisions^3 cells over a box; only cells that received a point exist.
struct point_blocks {
    tree_bbox3<float> box;
    int32_t divisions = 1;
    std::map<int32_t, point_block> blocks;

    void reset(int32_t cells_per_axis, const tree_bbox3<float>& bounds) {
        divisions = cells_per_axis < 1 ? 1 : cells_per_axis;
        box = bounds;
        blocks.clear();
    }
    // An axis of zero extent, or a coordinate that is not finite, gives cell 0 on that axis.
    int32_t axis_cell(float p, float lo, float hi) const {
        const float extent = hi - lo;
        if (!(extent > 0)) return 0;
        const float f = (p - lo) * float(divisions) / extent;
        if (!std::isfinite(f) || f < 0) return 0;
        if (f >= float(divisions - 1)) return divisions - 1;
        return int32_t(f);
    }
    int32_t cell_index(const vector3<float>& p) const {
        const int32_t ix = axis_cell(p.x, box.min.x, box.max.x);
        const int32_t iy = axis_cell(p.y, box.min.y, box.max.y);
        const int32_t iz = axis_cell(p.z, box.min.z, box.max.z);
        return ix + divisions * (iy + divisions * iz);
    }
    void add(int32_t id, const vector3<float>& p) { blocks[cell_index(p)].add_point(id, p); }
};

// Planes of a convex region: inside is where dot(normal, p) + offset < 0. The weights are half the
// absolute normal components, so that the weighted extents give a node's projected half size.
template <typename T>
struct cull_planes {
    vector3<T> normals[6]{};
    T weight_x[6]{}, weight_y[6]{}, weight_z[6]{};
    T offsets[6]{};
    int count = 6;

    void set(int i, const vector3<T>& n, T offset) {
        normals[i] = n;
        offsets[i] = offset;
        weight_x[i] = std::abs(n.x) / 2;
        weight_y[i] = std::abs(n.y) / 2;
        weight_z[i] = std::abs(n.z) / 2;
    }
};

// Node tests shared by both trees: 1 wholly inside every plane, 0 straddling, -1 wholly outside one.
template <typename T>
int classify_node(const cull_planes<T>& planes, const vector3<T>& centre, const vector3<T>& size) {
    int inside = 0;
    for (int i = 0; i < planes.count; ++i) {
        const T g = dot(planes.normals[i], centre) + planes.offsets[i];
        const T h = planes.weight_x[i] * size.x + planes.weight_y[i] * size.y + planes.weight_z[i] * size.z;
        if (g > h) return -1;
        if (g < -h) ++inside;
    }
    return inside == planes.count ? 1 : 0;
}

// Node is the derived node type, so that a node owns and deletes children of its own type.
template <typename Node, typename T, int N>
struct point_tree_node {
    Node* parent = nullptr;
    std::array<std::unique_ptr<Node>, N> children{};
    std::vector<int32_t> items;
    vector3<T> size{};    // full extents (the quadtree's third is 0)
    vector3<T> centre{};  // the quadtree's third coordinate is 0

    // Items of this node and its whole subtree, this node first, then children in order.
    void register_all_to_draw_list(std::vector<int>& out) const {
        out.insert(out.end(), items.begin(), items.end());
        for (const auto& child : children)
            if (child) child->register_all_to_draw_list(out);
    }

    // Items of every node that may lie inside the planes, depth-first pre-order; appends only.
    void make_draw_objects_list(const cull_planes<T>& planes, std::vector<int>& out) const {
        const int side = classify_node(planes, centre, size);
        if (side < 0) return;
        if (side > 0) {
            register_all_to_draw_list(out);
            return;
        }
        out.insert(out.end(), items.begin(), items.end());
        for (const auto& child : children)
            if (child) child->make_draw_objects_list(planes, out);
    }
};

template <typename T>
struct octree_node : point_tree_node<octree_node<T>, T, 8> {
    tree_bbox3<T> bounds;
    std::array<tree_bbox3<T>, 8> child_bounds{};

    octree_node() = default;
    // Octant k takes the upper half of x with bit 0, of y with bit 1, of z with bit 2.
    octree_node(octree_node* up, const tree_bbox3<T>& box) : bounds(box) {
        this->parent = up;
        this->size = box.max - box.min;
        this->centre = (box.min + box.max) * T(0.5);
        for (int k = 0; k < 8; ++k) {
            tree_bbox3<T>& c = child_bounds[size_t(k)];
            c.empty = 0;
            c.min = {k & 1 ? this->centre.x : box.min.x, k & 2 ? this->centre.y : box.min.y,
                     k & 4 ? this->centre.z : box.min.z};
            c.max = {k & 1 ? box.max.x : this->centre.x, k & 2 ? box.max.y : this->centre.y,
                     k & 4 ? box.max.z : this->centre.z};
        }
    }
};

template <typename T>
struct quadtree_node : point_tree_node<quadtree_node<T>, T, 4> {
    bbox2<T> bounds;
    std::array<bbox2<T>, 4> child_bounds{};

    quadtree_node() = default;
    quadtree_node(quadtree_node* up, const bbox2<T>& box) : bounds(box) {
        this->parent = up;
        this->size = {box.x1 - box.x0, box.y1 - box.y0, 0};
        this->centre = {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, 0};
        for (int k = 0; k < 4; ++k) {
            bbox2<T>& c = child_bounds[size_t(k)];
            c.empty = 0;
            c.x0 = k & 1 ? this->centre.x : box.x0;
            c.x1 = k & 1 ? box.x1 : this->centre.x;
            c.y0 = k & 2 ? this->centre.y : box.y0;
            c.y1 = k & 2 ? box.y1 : this->centre.y;
        }
    }
};

template <typename T>
bool strictly_inside(const tree_bbox3<T>& b, const vector3<T>& lo, const vector3<T>& hi) {
    return lo.x > b.min.x && lo.y > b.min.y && lo.z > b.min.z && hi.x < b.max.x && hi.y < b.max.y &&
           hi.z < b.max.z;
}

template <typename T>
bool strictly_inside(const bbox2<T>& b, T a, T c) {
    return a > b.x0 && a < b.x1 && c > b.y0 && c < b.y1;
}

// Descends from `node` into the first child whose box strictly holds [lo, hi], at most `depth`
// times, and stores the item there: an item on a dividing plane stays above it.
template <typename T>
void octree_descend_insert(octree_node<T>* node, int32_t item, const vector3<T>& lo, const vector3<T>& hi,
                           int depth) {
    for (int level = 0; level < depth; ++level) {
        int k = 0;
        while (k < 8 && !strictly_inside(node->child_bounds[size_t(k)], lo, hi)) ++k;
        if (k == 8) break;
        auto& child = node->children[size_t(k)];
        if (!child) child = std::make_unique<octree_node<T>>(node, node->child_bounds[size_t(k)]);
        node = child.get();
    }
    node->items.push_back(item);
}

template <typename T>
struct octree {
    std::unique_ptr<octree_node<T>> root;
};

constexpr int OCTREE_DEPTH = 7;
constexpr int QUADTREE_DEPTH = 6;

template <typename T>
void octree_insert_point(octree<T>& tree, int32_t item, const vector3<T>& p) {
    if (tree.root) octree_descend_insert(tree.root.get(), item, p, p, OCTREE_DEPTH);
}

template <typename T>
void octree_insert_box(octree<T>& tree, int32_t item, const tree_bbox3<T>& box) {
    if (tree.root) octree_descend_insert(tree.root.get(), item, box.min, box.max, OCTREE_DEPTH);
}

// A quadtree over one cube face; a world point p has face coordinates
// (axis_u . p + offset_u, axis_v . p + offset_v, normal . p + offset_n).
template <typename T>
struct quadtree {
    std::unique_ptr<quadtree_node<T>> root;
    vector3<T> axis_u{1, 0, 0}, axis_v{0, 1, 0}, normal{0, 0, 1};
    T offset_u = 0, offset_v = 0, offset_n = 0;
};

template <typename T>
void quadtree_insert_point(quadtree<T>& tree, int32_t item, T a, T b) {
    quadtree_node<T>* node = tree.root.get();
    if (!node) return;
    for (int level = 0; level < QUADTREE_DEPTH; ++level) {
        int k = 0;
        while (k < 4 && !strictly_inside(node->child_bounds[size_t(k)], a, b)) ++k;
        if (k == 4) break;
        auto& child = node->children[size_t(k)];
        if (!child) child = std::make_unique<quadtree_node<T>>(node, node->child_bounds[size_t(k)]);
        node = child.get();
    }
    node->items.push_back(item);
}

// One face of the cube that direction quadtrees cover.
struct cube_face {
    vector3<float> u, v, centre;
};
extern const cube_face cube_faces[6];

// Half the side of the face square in the face trees' coordinates.
constexpr float FACE_HALF_SIDE = 3000;

// Sets up face `face`'s tree with an empty root over -3000..3000 on both axes.
void init_face_quadtree(quadtree<float>& tree, int face);

struct face_point {
    int face = -1;
    float a = 0, b = 0;
};
// The first face whose square the direction of p crosses, with the crossing point in face
// coordinates; none for the origin or a point that is not finite.
std::optional<face_point> direction_face(const vector3<double>& p);
