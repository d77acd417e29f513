// The rings drawn without shaders: the brightness law with its limits, and the quads split along the
// shadow edge.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "bodies/ring_drawing.h"

namespace {

// The law as written, where it is defined.
double law(double mu, double mu0, bool opposite_sides, double p) {
    // The test passes its lit flag as opposite_sides, so true takes the sum form. The false branch
    // is 0/0 at mu = mu0 and undefined at a zero cosine, hence the separate limit checks below.
    const double b = mu0 * 0.25 * p;
    if (opposite_sides) return 40 * b * (1 - std::exp(-(1 / mu + 1 / mu0))) / (mu + mu0);
    return 40 * b * (std::exp(-1 / mu) - std::exp(-1 / mu0)) / (mu - mu0);
}

TEST(RingBrightness, FollowsTheLawAndTakesItsLimits) {
    // At phase 0 the factor is exactly 1, as the second check shows.
    const double p = ring_phase_factor(1.0);
    const double d = std::exp(-0.45695361);
    const double h = 274.34054296006974 * std::sin(0.5);
    EXPECT_NEAR(p, std::exp(-0.62) / (2 + d) * (d / std::sqrt(1 + h * h) + 2) * (1 - 1 / std::numbers::pi),
                1e-12);
    EXPECT_NEAR(ring_phase_factor(0), 1, 1e-12);

    const struct {
        double mu, mu0;
        bool lit;
    } cases[] = {{0.3, 0.6, true}, {0.8, 0.2, true}, {0.3, 0.6, false}, {0.9, 0.4, false}};
    for (const auto& c : cases)
        EXPECT_NEAR(ring_brightness(c.mu, c.mu0, c.lit, p), law(c.mu, c.mu0, c.lit, p), 1e-12) << c.mu;

    // Same side, mu = mu0: exp(-1/mu) / mu^2, and continuous on both sides of it.
    const double at = ring_brightness(0.5, 0.5, false, p);
    // With b = 0.5 × 0.25 × p, this is 40b·e^-2 / 0.25 = 20p·e^-2, about 2.71p.
    EXPECT_NEAR(at, 40 * 0.5 * 0.25 * p * std::exp(-2) / 0.25, 1e-12);
    EXPECT_NEAR(ring_brightness(0.5 + 1e-6, 0.5, false, p), at, 1e-5);
    EXPECT_NEAR(ring_brightness(0.5 - 1e-6, 0.5, false, p), at, 1e-5);
    // Zero cosines for both eye and light give no light at all. A zero in only one of them must
    // still give a finite value.
    for (bool lit : {true, false}) {
        EXPECT_EQ(ring_brightness(0, 0, lit, p), 0) << lit;
        EXPECT_TRUE(std::isfinite(ring_brightness(0, 0.5, lit, p))) << lit;
        EXPECT_TRUE(std::isfinite(ring_brightness(0.5, 0, lit, p))) << lit;
    }
}

// Twice the signed area of triangle (a, b, c) in the ring plane.
double twice_area(const vector3<float>& a, const vector3<float>& b, const vector3<float>& c) {
    // The ring-plane z of every test point is 0, so only x and y enter. Differences are widened to
    // double before the products.
    return double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y);
}

// Each consecutive triple of a strip forms a triangle. Taking the absolute area makes winding
// order irrelevant, so the two strips sum to exactly 1 when they tile the unit square.
double strip_area(const split_quad& q, const int* strip, int count) {
    double area = 0;
    for (int i = 2; i < count; ++i)
        area += std::abs(twice_area(q.points[strip[i - 2]].position, q.points[strip[i - 1]].position,
                                    q.points[strip[i]].position)) /
                2;
    return area;
}

// Bit e of the mask is set when the shadow value changes sign along edge e, in the order {0,1},
// {0,2}, {1,3}, {2,3}. For example, {0.5, -0.5, -1.5, -1} crosses only on edges 0-1 and 0-2,
// giving mask 3.
TEST(RingSplitQuad, TwoStripsCoverTheQuadForEveryMask) {
    // Unit square: corner 0 (0,0), 1 (1,0) along the radius, 2 (0,1), 3 (1,1) along the angle.
    const vector3<float> at[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const struct {
        int mask;
        float shadow[4];
    } cases[] = {
        {3, {0.5f, -0.5f, -1.5f, -1}}, {5, {0.5f, -1.5f, 0.5f, 0.2f}}, {10, {0.25f, 1, -0.75f, 1}},
        {12, {1, 0.3f, 1, -0.9f}},     {9, {-0.2f, 0.6f, -1, 0.1f}},   {6, {0.2f, 0.4f, -0.6f, -0.4f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        ring_point corners[4];
        // Corner i gets s = i and t = 10i, so an interpolated crossing shows which edge and
        // fraction it came from.
        for (int i = 0; i < 4; ++i) corners[i] = {at[i], float(i), 10.0f * float(i), c.shadow[i]};
        const split_quad q = split_ring_quad(corners);
        ASSERT_EQ(q.mask, c.mask);
        ASSERT_GT(q.count_a, 2);
        ASSERT_GT(q.count_b, 2);
        EXPECT_NEAR(strip_area(q, q.strip_a, q.count_a) + strip_area(q, q.strip_b, q.count_b), 1, 1e-6);
        // Each crossing point lies where the shadow value interpolates to 0 along its edge.
        int found = 0;
        const int edges[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
        for (int e = 0; e < 4; ++e) {
            if (!(c.mask & (1 << e))) continue;
            const float s0 = c.shadow[edges[e][0]], s1 = c.shadow[edges[e][1]];
            // This is the fraction where the linear shadow reaches 0. For mask 3, edge 0-1 gives
            // 0.5 / 1 = 0.5, a point at (0.5, 0) with s = 0.5.
            const float t = -s0 / (s1 - s0);
            const vector3<float> p = at[edges[e][0]] + (at[edges[e][1]] - at[edges[e][0]]) * t;
            // Crossing points follow the four corners in q.points, one per set bit, in edge order.
            const ring_point& x = q.points[4 + found++];
            EXPECT_NEAR(x.position.x, p.x, 1e-6);
            EXPECT_NEAR(x.position.y, p.y, 1e-6);
            EXPECT_NEAR(x.s, float(edges[e][0]) + float(edges[e][1] - edges[e][0]) * t, 1e-6);
        }
    }
}

TEST(RingSplitQuad, NoCrossingOrAnOddOneDrawsNothing) {
    const vector3<float> at[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // All positive or all negative means no edge crosses. In {1, -1, -1, 1} every one of the four
    // edges changes sign.
    for (const std::array<float, 4>& s :
         {std::array<float, 4>{1, 1, 1, 1}, {-1, -1, -1, -1}, {1, -1, -1, 1}}) {
        ring_point corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = {at[i], 0, 0, s[size_t(i)]};
        const split_quad q = split_ring_quad(corners);
        EXPECT_EQ(q.count_a + q.count_b, 0) << q.mask;
    }
}

}  // namespace
