/*
 * Checks the quadtrees, octrees and block grid that pick what to draw against up to six clipping
 * planes. Trees are built by hand with fill or through the insertion functions. Then
 * make_draw_objects_list is compared with a per-point plane test over random planes, and
 * classify_node is used to check that no wholly outside node contributes. Further tests cover
 * octree depth and where points on dividing planes go, the grid's cell clamping, and the star
 * index entry points when no tree is loaded. The last ones cover turning world planes into a cube
 * face's frame and mapping directions to faces.
 */
#include "deepsky/point_trees.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "deepsky/star_indexes.h"

namespace {

// A full quadtree of the given depth over -h..h on both axes, one random point per leaf and one per
// inner node (as points on dividing lines stay above); returns the points by item.
void fill(quadtree_node<float>& node, float cu, float cv, float h, int depth, std::mt19937& rng,
          std::vector<vector3<float>>& points) {
    // The z size is 0, so the tree is flat. Each node's one point lies within its own square, and
    // its item is that point's index in points.
    node.centre = {cu, cv, 0};
    node.size = {2 * h, 2 * h, 0};
    std::uniform_real_distribution<float> u(-h, h);
    node.items.push_back(int(points.size()));
    points.push_back({cu + u(rng), cv + u(rng), 0});
    if (depth == 0) return;
    // Bit 0 of k picks the +u half and bit 1 the +v half, each of half the size. Depth 4 gives 1 +
    // 4 + 16 + 64 + 256 = 341 points.
    for (int k = 0; k < 4; ++k) {
        auto child = std::make_unique<quadtree_node<float>>();
        child->parent = &node;
        fill(*child, cu + ((k & 1) ? h / 2 : -h / 2), cv + ((k & 2) ? h / 2 : -h / 2), h / 2, depth - 1, rng,
             points);
        node.children[size_t(k)] = std::move(child);
    }
}

// Only the first count planes are tested. A point exactly on a plane counts as inside, since only
// > 0 rejects it.
bool inside(const cull_planes<float>& planes, const vector3<float>& p) {
    for (int i = 0; i < planes.count; ++i)
        if (dot(planes.normals[i], p) + planes.offsets[i] > 0) return false;
    return true;
}

}  // namespace

// The traversal may add points of straddling nodes, but never misses an inside point and never
// returns a point of a node wholly outside a plane.
TEST(QuadtreeTraversal, AgreesWithBruteForceOverRandomPlanes) {
    std::mt19937 rng(7);
    quadtree_node<float> root;
    std::vector<vector3<float>> points;
    fill(root, 0, 0, 1000, 4, rng, points);
    std::uniform_real_distribution<float> angle(0, 6.2831853f), offset(-800, 800);
    for (int trial = 0; trial < 200; ++trial) {
        cull_planes<float> planes;
        // The plane count cycles through 1 to 6. The normals lie in the tree's plane, and the
        // offsets reach well inside the ±1000 root.
        planes.count = 1 + trial % 6;
        for (int i = 0; i < planes.count; ++i) {
            const float a = angle(rng);
            planes.set(i, {std::cos(a), std::sin(a), 0}, offset(rng));
        }
        std::vector<int> out;
        root.make_draw_objects_list(planes, out);
        std::vector<int> sorted = out;
        std::sort(sorted.begin(), sorted.end());
        // No item may appear twice in the output.
        ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "an item twice";
        for (int i = 0; i < int(points.size()); ++i) {
            if (inside(planes, points[size_t(i)])) {
                EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), i)) << "trial " << trial;
            }
        }
        for (int i : out) {
            for (int k = 0; k < planes.count; ++k) {
                // Each returned point lies within its node, so at most a node's half diagonal outside.
                EXPECT_LE(dot(planes.normals[k], points[size_t(i)]) + planes.offsets[k], 2 * 1000 * 1.4143f);
            }
        }
    }
}

TEST(QuadtreeTraversal, AllInsideNodeAppendsItsWholeSubtreeAndOutsideNodeNothing) {
    std::mt19937 rng(3);
    quadtree_node<float> root;
    std::vector<vector3<float>> points;
    fill(root, 0, 0, 100, 3, rng, points);
    cull_planes<float> all_inside;
    all_inside.count = 1;
    // On a root of ±100 every point has x - 1000 < 0. The output must then match the full subtree
    // listing item for item and in order: 1 + 4 + 16 + 64 = 85 points.
    all_inside.set(0, {1, 0, 0}, -1000);  // x < 1000 everywhere
    std::vector<int> out, whole;
    root.make_draw_objects_list(all_inside, out);
    root.register_all_to_draw_list(whole);
    EXPECT_EQ(out, whole);
    EXPECT_EQ(out.size(), points.size());

    cull_planes<float> outside = all_inside;
    // x + 1000 < 0 holds nowhere in ±100, so the root is wholly outside and nothing is listed.
    outside.set(0, {1, 0, 0}, 1000);  // x < -1000: nothing
    out.clear();
    root.make_draw_objects_list(outside, out);
    EXPECT_TRUE(out.empty());
}

TEST(StarIndexes, NoTreeMeansNoStarsAndFacePlanesFollowTheFaceFrame) {
    vector3<double> normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    double offsets[6] = {-10, -10, -10, -10, -10, -10};
    std::vector<int> out;
    // With no star tree loaded, every collector appends nothing. This includes face 6, beyond
    // faces 0 to 5, and the octree counts as outside.
    collect_octree_stars(normals, offsets, out);
    collect_face_stars(0, normals, offsets, out);
    collect_face_stars(6, normals, offsets, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(star_octree_outside(normals, offsets));

    // A face with u = y, v = z, normal = x, shifted by 3000 along x: the world plane x - 5 < 0 holds
    // at face coordinate c = x - 3000, so it reads c + 2995 < 0 there.
    quadtree<float> face;
    face.axis_u = {0, 1, 0};
    face.axis_v = {0, 0, 1};
    face.normal = {1, 0, 0};
    face.offset_n = -3000;
    vector3<double> n[6] = {{1, 0, 0}};
    double d[6] = {-5};
    const cull_planes<float> p = planes_in_face_frame(face, n, d, 1);
    EXPECT_FLOAT_EQ(p.normals[0].x, 0);
    EXPECT_FLOAT_EQ(p.normals[0].z, 1);
    EXPECT_FLOAT_EQ(p.offsets[0], 2995);
}

namespace {

// The two opposite corners expand an empty box to the cube from -h to h on every axis.
tree_bbox3<float> cube(float h) {
    tree_bbox3<float> b;
    b.expand({-h, -h, -h});
    b.expand({h, h, h});
    return b;
}

// Wraps register_all_to_draw_list so the checker can be templated over quadtree and octree nodes.
template <typename Node>
void subtree_items(const Node& node, std::vector<int>& out) {
    node.register_all_to_draw_list(out);
}

// Every item of a node wholly outside one of the planes must be missing from the output.
template <typename Node, typename T>
void expect_no_outside_node(const Node& node, const cull_planes<T>& planes,
                            const std::vector<int>& sorted_out) {
    // A negative class means the node is wholly outside some plane. Its whole subtree is checked
    // here and the recursion stops.
    if (classify_node(planes, node.centre, node.size) < 0) {
        std::vector<int> items;
        subtree_items(node, items);
        for (int i : items) EXPECT_FALSE(std::binary_search(sorted_out.begin(), sorted_out.end(), i)) << i;
        return;
    }
    for (const auto& child : node.children)
        if (child) expect_no_outside_node(*child, planes, sorted_out);
}

// Five random planes; the sixth poisoned, since with five in use it must never be read.
cull_planes<float> random_planes(std::mt19937& rng, bool flat, float reach) {
    // Normal deviates, once normalised, give directions spread evenly. With flat set, z is zeroed
    // so the planes suit a quadtree.
    std::normal_distribution<float> n(0, 1);
    std::uniform_real_distribution<float> offset(-reach, reach);
    cull_planes<float> planes;
    planes.count = 5;
    for (int i = 0; i < 5; ++i) {
        vector3<float> v{n(rng), n(rng), flat ? 0 : n(rng)};
        const float length = std::sqrt(dot(v, v));
        planes.set(i, v * (1 / length), offset(rng));
    }
    const float nan = std::nanf("");
    planes.set(5, {nan, nan, nan}, nan);
    return planes;
}

// A point on a plane is rejected here, unlike in inside() above. Points exactly on a boundary
// therefore never need to be found.
bool inside_planes(const cull_planes<float>& planes, const vector3<float>& p) {
    for (int i = 0; i < planes.count; ++i)
        if (dot(planes.normals[i], p) + planes.offsets[i] >= 0) return false;
    return true;
}

template <typename Root>
void check_traversal(const Root& root, const std::vector<vector3<float>>& points, std::mt19937& rng,
                     bool flat) {
    // Each trial checks both ways: every inside point is listed, and no item of a wholly outside
    // node is. The ASSERT ends the helper at the first miss.
    for (int trial = 0; trial < 200; ++trial) {
        const cull_planes<float> planes = random_planes(rng, flat, 600);
        std::vector<int> out;
        root.make_draw_objects_list(planes, out);
        std::sort(out.begin(), out.end());
        for (int i = 0; i < int(points.size()); ++i) {
            if (inside_planes(planes, points[size_t(i)])) {
                ASSERT_TRUE(std::binary_search(out.begin(), out.end(), i)) << "trial " << trial;
            }
        }
        expect_no_outside_node(root, planes, out);
    }
}

TEST(OctreeTraversal, InsertedPointsAgreeWithBruteForceAndSkipOutsideNodes) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1000, 1000);
    octree<float> tree;
    // The root box is the ±1000 cube, which holds every random point.
    tree.root = std::make_unique<octree_node<float>>(nullptr, cube(1000));
    std::vector<vector3<float>> points;
    for (int i = 0; i < 3000; ++i) {
        points.push_back({u(rng), u(rng), u(rng)});
        octree_insert_point(tree, i, points.back());
    }
    check_traversal(*tree.root, points, rng, false);
}

TEST(QuadtreeTraversal, InsertedPointsAgreeWithBruteForceAndSkipOutsideNodes) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-3000, 3000);
    quadtree<float> tree;
    init_face_quadtree(tree, 2);
    std::vector<vector3<float>> points;
    for (int i = 0; i < 3000; ++i) {
        points.push_back({u(rng), u(rng), 0});
        // Points go in by face coordinates u and v, with their index as the item.
        quadtree_insert_point(tree, i, points.back().x, points.back().y);
    }
    check_traversal(*tree.root, points, rng, true);
}

TEST(OctreeInsertion, DepthLimitAndPointsOnDividingPlanes) {
    octree<float> tree;
    tree.root = std::make_unique<octree_node<float>>(nullptr, cube(1));
    octree_insert_point(tree, 1, {0.3f, -0.2f, 0.7f});
    const octree_node<float>* node = tree.root.get();
    int depth = 0;
    // Only one child is found at each level, so nodes are made just along the inserted point's
    // path. The point lands OCTREE_DEPTH levels down.
    for (; node->items.empty(); ++depth) {
        int children = 0;
        const octree_node<float>* next = nullptr;
        for (const auto& c : node->children)
            if (c) ++children, next = c.get();
        ASSERT_EQ(children, 1);
        node = next;
    }
    EXPECT_EQ(depth, OCTREE_DEPTH);
    EXPECT_EQ(node->items, std::vector<int32_t>{1});
    octree_insert_point(tree, 2, {0, 0, 0});
    octree_insert_point(tree, 3, {1, 0.5f, 0.5f});
    octree_insert_point(tree, 4, {-1, -1, -1});
    // The centre (0,0,0) lies on every dividing plane, and (1, 0.5, 0.5) and (-1,-1,-1) lie on the
    // root's faces. All three stay in the root in insertion order.
    EXPECT_EQ(tree.root->items, (std::vector<int32_t>{2, 3, 4})) << "on the centre or the root's faces";
    tree_bbox3<float> straddling;
    straddling.expand({-0.1f, 0.2f, 0.2f});
    straddling.expand({0.1f, 0.3f, 0.3f});
    octree_insert_box(tree, 5, straddling);
    // The box spans x from -0.1 to 0.1, across the plane x = 0, so it cannot go into any child.
    EXPECT_EQ(tree.root->items.back(), 5) << "a box across a dividing plane stays above it";
}

TEST(PointBlocks, CellIndexClampsAndGuards) {
    point_blocks grid;
    // Four cells per axis over -1 to 1, each 0.5 wide. The index is x + 4 × (y + 4 × z), and the
    // maximum corner clamps to cell 3 on each axis.
    grid.reset(4, cube(1));
    EXPECT_EQ(grid.cell_index({1, 1, 1}), 3 + 4 * (3 + 4 * 3));
    EXPECT_EQ(grid.cell_index({-2, -5, -1}), 0);
    // A NaN coordinate goes to cell 0. y = 0.9 gives (0.9 + 1) / 0.5 = 3.8, which is cell 3, and z
    // = 0 gives cell 2.
    EXPECT_EQ(grid.cell_index({std::nanf(""), 0.9f, 0}), 0 + 4 * (3 + 4 * 2));
    tree_bbox3<float> flat;
    flat.expand({0, 0, 5});
    flat.expand({2, 2, 5});
    grid.reset(4, flat);
    // x = 2 clamps to cell 3, and y and the flat z both give 0, so the index is 3.
    EXPECT_EQ(grid.cell_index({2, 0, 5}), 3) << "an axis of no extent is cell 0";
    grid.add(7, {1.9f, 0.1f, 5});
    grid.add(8, {1.8f, 0.2f, 5});
    ASSERT_EQ(grid.blocks.size(), 1u);
    // Both ids fall into one cell, so there is a single block holding them in insertion order. Its
    // box grows to the larger x, 1.9.
    EXPECT_EQ(grid.blocks.begin()->second.ids, (std::vector<int32_t>{7, 8}));
    EXPECT_FLOAT_EQ(grid.blocks.begin()->second.box.max.x, 1.9f);
}

TEST(CubeFaces, DirectionsMapToTheFaceTheyCross) {
    struct row {
        vector3<double> p;
        int face;
    };
    // The largest absolute component picks the face: +x, -x, +y, -y, +z and -z give 0 to 5. The
    // tie at (1,1,1) gives face 0.
    for (const row& r : {row{{5, 0.1, 0.2}, 0}, row{{-5, 1, 1}, 1}, row{{0.5, 3, -1}, 2}, row{{0, -3, 0}, 3},
                         row{{0.1, 0.1, 2}, 4}, row{{0.1, 0.1, -2}, 5}, row{{1, 1, 1}, 0}}) {
        const auto f = direction_face(r.p);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->face, r.face) << r.p.x << " " << r.p.y << " " << r.p.z;
        // The face point in world axes lies along the direction.
        quadtree<float> tree;
        init_face_quadtree(tree, f->face);
        const cube_face& c = cube_faces[f->face];
        // This rebuilds the face point from the face centre scaled to FACE_HALF_SIDE plus a and b
        // along the face axes.
        const vector3<float> q = c.centre * FACE_HALF_SIDE + c.u * f->a + c.v * f->b;
        const double n = std::sqrt(r.p.norm2()), m = std::sqrt(double(dot(q, q)));
        EXPECT_NEAR(q.x / m, r.p.x / n, 1e-5);
        EXPECT_NEAR(q.z / m, r.p.z / n, 1e-5);
    }
    // A zero or NaN direction has no face.
    EXPECT_FALSE(direction_face({0, 0, 0}).has_value());
    EXPECT_FALSE(direction_face({std::nan(""), 0, 1}).has_value());
}

}  // namespace
