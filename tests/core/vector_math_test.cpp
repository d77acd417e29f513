/*
 * Tests the small math types: quaternion product and rotation, slerp at its ends and in its
 * special branches, quaternion to matrix, degree rotation matrices, the choice of a normal unit
 * vector, rational B-spline evaluation with its validity checks, and the bounding box layout.
 * Expected values come from closed forms, so each case can be checked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/bbox3.h"
#include "core/nurbs2.h"
#include "core/quaternion.h"

namespace {

using qd = quaternion<double>;

void expect_quaternion_near(const qd& a, const qd& b, double tolerance) {
    EXPECT_NEAR(a.w, b.w, tolerance);
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A unit quaternion for a rotation: cos(h) as w and the normalised axis times sin(h) as the vector
// part, where h is half the angle.
qd axis_angle(vector3<double> axis, double degrees) {
    const double h = degrees * DEG_TO_RAD / 2;
    axis = axis.normalized() * std::sin(h);
    return {std::cos(h), axis.x, axis.y, axis.z};
}

TEST(Quaternion, HamiltonProductAppliesRightOperandFirst) {
    const qd a = axis_angle({0, 0, 1}, 90), b = axis_angle({1, 0, 0}, 90);
    const vector3<double> v{0, 1, 0};
    // The product must rotate like applying b first and then a.
    const vector3<double> composed = (a * b).rotate(v);
    const vector3<double> stepwise = a.rotate(b.rotate(v));
    EXPECT_NEAR(composed.x, stepwise.x, 1e-15);
    EXPECT_NEAR(composed.y, stepwise.y, 1e-15);
    EXPECT_NEAR(composed.z, stepwise.z, 1e-15);
    // b takes y to z, then a leaves z alone.
    EXPECT_NEAR(composed.z, 1, 1e-15);
}

TEST(Slerp, EndpointsMidpointAndShorterArc) {
    const qd q0 = axis_angle({0, 0, 1}, 0), q1 = axis_angle({0, 0, 1}, 90);
    expect_quaternion_near(slerp(q0, q1, 0.0), q0, 1e-15);
    expect_quaternion_near(slerp(q0, q1, 1.0), q1, 1e-15);
    // Halfway between 0 and 90 degrees about the same axis is 45 degrees.
    expect_quaternion_near(slerp(q0, q1, 0.5), axis_angle({0, 0, 1}, 45), 1e-15);
    // The negated target is the same rotation: the sign flip takes the short way.
    const qd negated{-q1.w, -q1.x, -q1.y, -q1.z};
    expect_quaternion_near(slerp(q0, negated, 0.5), axis_angle({0, 0, 1}, 45), 1e-15);
}

TEST(Slerp, OppositeSignsOfOneRotationStayPut) {
    const qd q = axis_angle({1, 2, 3}, 70);
    const qd minus_q{-q.w, -q.x, -q.y, -q.z};
    // Slerp from q to -q must stay at q for every t: the sign flip makes the target equal to the
    // start.
    for (double t : {0.0, 0.25, 0.5, 1.0}) expect_quaternion_near(slerp(q, minus_q, t), q, 1e-12);
}

TEST(Slerp, TinyAnglesBlendLinearlyWithoutRenormalising) {
    const qd q0{2, 0, 0, 0}, q1{2, 1e-9, 0, 0};  // not unit: the linear branch keeps the scale
    const qd mid = slerp(q0, q1, 0.5);
    EXPECT_DOUBLE_EQ(mid.w, 2);
    // The plain average is (2, 0.5e-9), and w stays 2 because nothing is normalised.
    EXPECT_DOUBLE_EQ(mid.x, 0.5e-9);
}

TEST(Slerp, FloatInstanceMatchesDouble) {
    // A rotation about y with half-angle 0.5. At t = 0.3 the half-angle is 0.15, so w = cos 0.15
    // and y = sin 0.15.
    const quaternion<float> q0{1, 0, 0, 0}, q1{float(std::cos(0.5)), 0, float(std::sin(0.5)), 0};
    const quaternion<float> r = slerp(q0, q1, 0.3f);
    EXPECT_NEAR(r.w, std::cos(0.15), 1e-6);
    EXPECT_NEAR(r.y, std::sin(0.15), 1e-6);
}

TEST(QuaternionToMatrix, MatchesQuaternionRotationForManyQuaternions) {
    const qd samples[] = {{0.3, -0.2, 0.9, 0.1}, {-0.7, 0.1, 0.1, 0.7}, {1, 2, 3, 4}, {0.01, 0, -1, 0}};
    const vector3<double> v{0.3, -1.2, 2.5};
    for (const qd& raw : samples) {
        // The expected rotation uses a normalised copy of the quaternion, while the matrix gets
        // the raw one.
        const double n = std::sqrt(raw.norm2());
        const qd q{raw.w / n, raw.x / n, raw.y / n, raw.z / n};
        const vector3<double> expected = q.rotate(v);
        const vector3<double> got = quaternion_to_matrix3(raw) * v;  // unnormalised input
        EXPECT_NEAR(got.x, expected.x, 1e-14);
        EXPECT_NEAR(got.y, expected.y, 1e-14);
        EXPECT_NEAR(got.z, expected.z, 1e-14);
    }
}

TEST(QuaternionToMatrix, ScaledIdentityAndQuarterTurn) {
    // A quaternion of length 2 with no vector part must still give the identity, so the conversion
    // divides out the length.
    EXPECT_EQ(quaternion_to_matrix3(qd{2, 0, 0, 0}), matrix3<double>::identity());
    const matrix3<double> m = quaternion_to_matrix3(axis_angle({0, 0, 1}, 90));
    const double expected[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.m[i], expected[i], 1e-15);
}

TEST(DegreeRotations, ActiveRotationsAboutZAndY) {
    // Rz by 90 degrees takes x to y, and Ry by 90 degrees takes z to x.
    const vector3<float> x = _Rz3deg(90.0f) * vector3<float>{1, 0, 0};
    EXPECT_NEAR(x.x, 0, 1e-7);
    EXPECT_NEAR(x.y, 1, 1e-7);
    const vector3<float> z = _Ry3deg(90.0f) * vector3<float>{0, 0, 1};
    EXPECT_NEAR(z.x, 1, 1e-7);
    EXPECT_NEAR(z.z, 0, 1e-7);
    // Transpose inverts; product applies the right factor first.
    const matrix3<float> r = _Rz3deg(33.0f) * _Rz3deg(33.0f).transposed();
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(r.m[i], matrix3<float>::identity().m[i], 1e-6);
}

// Each expected vector is v crossed with the axis of v's smallest component, normalised. For (3,
// 1, 2) that is y, and (3, 1, 2) x (0, 1, 0) = (-2, 0, 3). On a tie the earlier axis wins: (1, 1,
// 1) takes x and (2, 1, 1) takes y.
TEST(NormalUnitVector, PicksAxisBySmallestComponentWithTiesToX) {
    struct Case {
        vector3<double> v, expected;
    } cases[] = {
        {{1, 1, 1}, vector3<double>{0, 1, -1} * (1 / std::sqrt(2.0))},
        {{0, 0, 5}, {0, 1, 0}},
        {{3, 1, 2}, vector3<double>{-2, 0, 3} * (1 / std::sqrt(13.0))},
        {{3, 2, 1}, vector3<double>{2, -3, 0} * (1 / std::sqrt(13.0))},
        {{2, 1, 1}, vector3<double>{-1, 0, 2} * (1 / std::sqrt(5.0))},
    };
    for (const Case& c : cases) {
        const vector3<double> n = get_a_normal_unit_vector(c.v);
        EXPECT_NEAR(n.x, c.expected.x, 1e-15);
        EXPECT_NEAR(n.y, c.expected.y, 1e-15);
        EXPECT_NEAR(n.z, c.expected.z, 1e-15);
        EXPECT_NEAR(dot(n, c.v), 0, 1e-15);
    }
}

// A quadratic rational curve from (1, 0) to (0, 1). The middle control point (1, 1) has weight
// sqrt(0.5), stored as (w*x, w*y, w).
NURBS2<float> quarter_circle() {
    NURBS2<float> c;
    c.order = 3;
    c.knots = {0, 0, 0, 1, 1, 1};
    const float w = float(std::sqrt(0.5));
    c.points = {{1, 0, 1}, {w, w, w}, {0, 1, 1}};  // middle point (1, 1) weighted, stored premultiplied
    return c;
}

TEST(Nurbs, RationalQuarterCircleStaysOnUnitCircle) {
    const NURBS2<float> c = quarter_circle();
    // 101 parameters from 0 to 1, each point checked for distance 1 from the origin.
    for (int i = 0; i <= 100; ++i) {
        const vector2<float> p = c.eval(float(i) / 100);
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1.0f, 2e-6f) << "t = " << i / 100.0;
    }
    EXPECT_NEAR(c.eval(0).x, 1, 1e-7);
    EXPECT_NEAR(c.eval(1).y, 1, 1e-6);
}

TEST(Nurbs, UnitWeightsGiveAnOrdinaryBSpline) {
    NURBS2<float> c;
    c.order = 4;
    c.knots = {0, 0, 0, 0, 0.5f, 1, 1, 1, 1};
    // x at 4 times the Greville abscissae (0, 1/6, 1/2, 5/6, 1): a B-spline then gives x(t) = 4t.
    c.points = {{0, 0, 1}, {4.0f / 6, 2, 1}, {2, -1, 1}, {20.0f / 6, 3, 1}, {4, 0, 1}};
    const vector2<float> start = c.eval(0);
    EXPECT_FLOAT_EQ(start.x, 0);
    EXPECT_FLOAT_EQ(start.y, 0);
    for (float t : {0.1f, 0.5f, 0.8f}) EXPECT_NEAR(c.eval(t).x, 4 * t, 1e-5);
}

TEST(Nurbs, OutOfRangeParametersAndBadCurvesAreSafe) {
    const NURBS2<float> c = quarter_circle();
    // Parameters outside the knots are held at the ends: -3 gives the start (1, 0) and 7 gives the
    // end (0, 1).
    const vector2<float> below = c.eval(-3), above = c.eval(7);
    EXPECT_NEAR(below.x, 1, 1e-6);
    EXPECT_NEAR(above.y, 1, 1e-6);

    NURBS2<float> too_high = quarter_circle();
    // The knot count matches points plus order (3 + 11 = 14), yet this order must still be
    // refused.
    too_high.order = 11;
    too_high.knots.resize(14, 1);
    too_high.points.resize(3);
    EXPECT_FALSE(too_high.valid());
    // An invalid curve evaluates to the zero vector.
    EXPECT_EQ(too_high.eval(0.5f), (vector2<float>{}));

    NURBS2<float> short_knots = quarter_circle();
    // Five knots where points plus order needs six.
    short_knots.knots.pop_back();
    EXPECT_FALSE(short_knots.valid());
    EXPECT_EQ(short_knots.eval(0.5f), (vector2<float>{}));

    // Degree 3 through two points, knots agreeing: the basis would index before the knots.
    NURBS2<float> few_points;
    few_points.order = 4;
    few_points.knots = {0, 0, 1, 1, 1, 1};
    few_points.points = {{0, 0, 1}, {1, 0, 1}};
    EXPECT_FALSE(few_points.valid());
    EXPECT_EQ(few_points.eval(0.5f), (vector2<float>{}));
}

TEST(BoundingBox, HoldsMinThenMax) {
    const bbox3<float> box{{-1, -2, -3}, {1, 2, 3}};
    EXPECT_EQ(box.min.z, -3);
    EXPECT_EQ(box.max.y, 2);
    // Two vector3<float> of three floats each, with nothing else in the box.
    static_assert(sizeof(bbox3<float>) == 24);
}

}  // namespace
