#pragma once
// The point indexes the frame culls against the view volume: an octree of positions and quadtrees
// over the faces of a cube. Nodes hold integer items chosen by their users (scene-object indices of
// stars); building the trees comes with the catalogues, this file holds their layout and traversal.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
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
};

template <typename T>
struct quadtree_node : point_tree_node<quadtree_node<T>, T, 4> {
    bbox2<T> bounds;
    std::array<bbox2<T>, 4> child_bounds{};
};

template <typename T>
struct octree {
    std::unique_ptr<octree_node<T>> root;
};

// A quadtree over one cube face; a world point p has face coordinates
// (axis_u . p + offset_u, axis_v . p + offset_v, normal . p + offset_n).
template <typename T>
struct quadtree {
    std::unique_ptr<quadtree_node<T>> root;
    vector3<T> axis_u{1, 0, 0}, axis_v{0, 1, 0}, normal{0, 0, 1};
    T offset_u = 0, offset_v = 0, offset_n = 0;
};
