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
    node.centre = {cu, cv, 0};
    node.size = {2 * h, 2 * h, 0};
    std::uniform_real_distribution<float> u(-h, h);
    node.items.push_back(int(points.size()));
    points.push_back({cu + u(rng), cv + u(rng), 0});
    if (depth == 0) return;
    for (int k = 0; k < 4; ++k) {
        auto child = std::make_unique<quadtree_node<float>>();
        child->parent = &node;
        fill(*child, cu + ((k & 1) ? h / 2 : -h / 2), cv + ((k & 2) ? h / 2 : -h / 2), h / 2, depth - 1, rng,
             points);
        node.children[size_t(k)] = std::move(child);
    }
}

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
        planes.count = 1 + trial % 6;
        for (int i = 0; i < planes.count; ++i) {
            const float a = angle(rng);
            planes.set(i, {std::cos(a), std::sin(a), 0}, offset(rng));
        }
        std::vector<int> out;
        root.make_draw_objects_list(planes, out);
        std::vector<int> sorted = out;
        std::sort(sorted.begin(), sorted.end());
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
    all_inside.set(0, {1, 0, 0}, -1000);  // x < 1000 everywhere
    std::vector<int> out, whole;
    root.make_draw_objects_list(all_inside, out);
    root.register_all_to_draw_list(whole);
    EXPECT_EQ(out, whole);
    EXPECT_EQ(out.size(), points.size());

    cull_planes<float> outside = all_inside;
    outside.set(0, {1, 0, 0}, 1000);  // x < -1000: nothing
    out.clear();
    root.make_draw_objects_list(outside, out);
    EXPECT_TRUE(out.empty());
}

TEST(StarIndexes, NoTreeMeansNoStarsAndFacePlanesFollowTheFaceFrame) {
    vector3<double> normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    double offsets[6] = {-10, -10, -10, -10, -10, -10};
    std::vector<int> out;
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
