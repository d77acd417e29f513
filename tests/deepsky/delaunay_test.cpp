/*
 * Tests delaunay_triangulate on points sorted by x, with three spare slots after them. Random sets
 * must give the triangle count Euler's formula predicts and pass a brute-force empty-circumcircle
 * check. Duplicates, collinear runs and tiny inputs must still give valid or empty output. The
 * output must never pass the caller's capacity.
 */
#include "deepsky/delaunay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using point = vector2<float>;

struct result {
    std::vector<point> points;  // sorted, as triangulated (without the enclosing vertices)
    std::vector<int> triangles;
    int count = 0;
};

// Sorts by x because the triangulator expects x-sorted input. The copy gets three extra slots for
// the enclosing vertices. The -7 fill shows which entries the call never wrote, and the result is
// cut to the returned count, which is clamped at zero.
result triangulate(std::vector<point> points) {
    std::sort(points.begin(), points.end(), [](const point& a, const point& b) { return a.x < b.x; });
    const int n = int(points.size());
    std::vector<point> room(points);
    room.resize(points.size() + 3);
    // A planar triangulation of n points has at most 2n - 5 triangles, so 2n + 8 leaves room for
    // triangles using the enclosing vertices.
    const int capacity = 2 * n + 8;
    std::vector<int> triangles(size_t(capacity) * 3, -7);
    result r{points, triangles, 0};
    r.count = delaunay_triangulate(n, room.data(), r.triangles.data(), capacity);
    r.triangles.resize(size_t(std::max(r.count, 0)) * 3);
    return r;
}

// Twice the signed area of o, a, b, computed in double so float inputs do not lose precision. It
// is positive when o, a, b turn counter-clockwise.
double cross(const point& o, const point& a, const point& b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Vertices of the convex hull, points on its edges left out.
int hull_size(std::vector<point> p) {
    // Andrew's monotone chain. It builds the lower hull left to right, then the upper hull right
    // to left.
    std::sort(p.begin(), p.end(),
              [](const point& a, const point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<point> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Starting at t = k + 1 keeps the finished lower hull from being popped.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper pass ends by pushing the first point again. For (0,0), (1,0), (0,1): lower (0,0),
    // (1,0); upper adds (0,1), (0,0); k = 4, returns 3.
    return int(k) - 1;
}

// Every triangle turns counter-clockwise, uses input points only, and its circumcircle holds no
// other input point (brute force, with a tolerance for rounding).
void expect_delaunay(const result& r, const char* label) {
    const int n = int(r.points.size());
    for (int t = 0; t < r.count; ++t) {
        const int* v = &r.triangles[size_t(t) * 3];
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(v[k] >= 0 && v[k] < n) << label;
        const point a = r.points[size_t(v[0])], b = r.points[size_t(v[1])], c = r.points[size_t(v[2])];
        ASSERT_GT(cross(a, b, c), 0) << label << " triangle " << t;
        const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
        // d is twice the signed cross product and is positive because the ccw assertion just
        // passed. ux and uy are the circumcentre from the standard determinant formula.
        const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                           (cx * cx + cy * cy) * (ay - by)) /
                          d;
        const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                           (cx * cx + cy * cy) * (bx - ax)) /
                          d;
        const double r2 = (ax - ux) * (ax - ux) + (ay - uy) * (ay - uy);
        for (int i = 0; i < n; ++i) {
            if (i == v[0] || i == v[1] || i == v[2]) continue;
            const double dx = r.points[size_t(i)].x - ux, dy = r.points[size_t(i)].y - uy;
            // The relative tolerance lets cocircular points, such as those on the test's grid
            // runs, sit on the circle.
            ASSERT_GE(dx * dx + dy * dy, r2 * (1 - 1e-6)) << label << " triangle " << t << " point " << i;
        }
    }
}

std::vector<point> random_points(int n, std::mt19937& random) {
    std::uniform_real_distribution<float> u(-100, 100);
    std::vector<point> p(static_cast<size_t>(n), point{});
    for (point& q : p) q = {u(random), u(random)};
    return p;
}

// With h hull vertices and no three collinear, a triangulation has 2n - 2 - h triangles. For three
// points, 6 - 2 - 3 = 1.
TEST(delaunay, random_sets_are_delaunay_with_2n_minus_2_minus_h_triangles) {
    std::mt19937 random(7);
    for (int n : {3, 4, 5, 10, 57, 300, 1000, 5000}) {
        const auto points = random_points(n, random);
        const result r = triangulate(points);
        EXPECT_EQ(r.count, 2 * n - 2 - hull_size(points)) << n;
        expect_delaunay(r, "random");
    }
}

TEST(delaunay, duplicates_and_collinear_runs_stay_valid) {
    std::mt19937 random(11);
    for (int n : {20, 200, 2000}) {
        auto points = random_points(n, random);
        // Index i * 3 stays below n because i < n / 10. This repeats every third early point
        // exactly.
        for (int i = 0; i < n / 10; ++i) points.push_back(points[size_t(i) * 3]);
        for (int i = 0; i < n / 10; ++i) points.push_back({float(i) * 2 - 50, 10});
        for (int i = 0; i < n / 20; ++i) points.push_back({30, float(i) * 3 - 40});
        const result r = triangulate(points);
        // Duplicates and collinear runs break the exact formula, so only a lower bound is checked.
        EXPECT_GT(r.count, n) << n;
        expect_delaunay(r, "duplicates and lines");
    }
}

TEST(delaunay, small_and_degenerate_inputs) {
    const result three = triangulate({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(three.count, 1);
    expect_delaunay(three, "three");
    const struct {
        const char* label;
        std::vector<point> points;
    } none[] = {
        {"one", {{1, 1}}},
        {"two", {{0, 0}, {3, 4}}},
        {"line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}}},
        {"vertical line", {{2, 0}, {2, 1}, {2, 5}}},
        {"three copies", {{1, 1}, {1, 1}, {1, 1}}},
    };
    for (const auto& c : none) EXPECT_EQ(triangulate(c.points).count, 0) << c.label;
    // The two repeated points are dropped, leaving the single triangle of the three distinct ones.
    const result copies = triangulate({{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 0}});
    EXPECT_EQ(copies.count, 1);
    expect_delaunay(copies, "copies");
    int untouched[3] = {-7, -7, -7};
    point p[3];
    // With zero points the call returns 0 and leaves the output untouched.
    EXPECT_EQ(delaunay_triangulate(0, p, untouched, 1), 0);
    EXPECT_EQ(untouched[0], -7);
}

TEST(delaunay, output_stops_at_the_callers_capacity) {
    std::mt19937 random(3);
    auto points = random_points(100, random);
    std::sort(points.begin(), points.end(), [](const point& a, const point& b) { return a.x < b.x; });
    // Three spare slots after the 100 sorted points, as triangulate provides.
    points.resize(103);
    std::vector<int> triangles(10 * 3 + 3, -7);
    EXPECT_EQ(delaunay_triangulate(100, points.data(), triangles.data(), 10), 10);
    // Entry 30 is the first past ten triangles, so it proves no write went beyond the capacity.
    EXPECT_EQ(triangles[30], -7);
}

}  // namespace
