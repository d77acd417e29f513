#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gfx/billboards.h"
#include "gfx/gl_matrices.h"
#include "gfx/sphere_drawing.h"

namespace {

TEST(SphereLevelOfDetail, StepFollowsTheApparentRadius) {
    const struct {
        float alpha;
        int step;
    } cases[] = {
        {0.1f, 3},     {0.01f, 15},     {0.001f, 60},  {1e-30f, 60},
        {0.0f, 60},    {0.7853982f, 3}, {1.5f, 3},     {0.0357f, 4},  // l = 5
        {0.0300f, 5},                                                 // l = 6
        {0.0425f, 3},                                                 // l = 4
        {0.0033f, 45}, {0.0060f, 30},   {0.0090f, 20}, {0.0170f, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(sphere_step_for_apparent_radius(c.alpha), c.step) << c.alpha;
}

// A frame scaled by `radius` whose origin lies `distance` in front of the eye.
std::vector<double> sphere_frame(double radius, double distance) {
    return {radius, 0, 0, 0, 0, radius, 0, 0, 0, 0, radius, 0, 0, 0, -distance, 1};
}

TEST(SphereLevelOfDetail, TheEyeOnOrInsideTheSphereGivesNoStep) {
    EXPECT_EQ(sphere_step_for_view(sphere_frame(2, 2).data()), 0);
    EXPECT_EQ(sphere_step_for_view(sphere_frame(2, 1).data()), 0);
    EXPECT_EQ(sphere_step_for_view(sphere_frame(2, 2000).data()), 60);  // 0.001 rad
    EXPECT_EQ(sphere_step_for_view(sphere_frame(1, 10).data()), 3);     // 0.1 rad
    const double nan = std::nan("");
    EXPECT_EQ(sphere_step_for_view(sphere_frame(nan, 10).data()), 0);
}

struct recorded_strip {
    std::vector<sphere_vertex> vertices;
};

struct recording_sink {
    std::vector<recorded_strip> strips;
    int open = 0;
    void begin_strip() {
        ++open;
        strips.emplace_back();
    }
    void vertex(const sphere_vertex& v) { strips.back().vertices.push_back(v); }
    void end_strip() { --open; }
};

TEST(SphereStrips, BandsFromThePoleDownWithUpperEdgeFirst) {
    recording_sink sink;
    emit_sphere_strips(30, false, false, sink);
    ASSERT_EQ(sink.strips.size(), 6u);
    EXPECT_EQ(sink.open, 0);
    for (size_t band = 0; band < sink.strips.size(); ++band) {
        const auto& v = sink.strips[band].vertices;
        ASSERT_EQ(v.size(), 26u);  // 13 longitudes, two vertices each
        EXPECT_FLOAT_EQ(v[0].v, 1 - band * 30 / 180.0f);
        EXPECT_FLOAT_EQ(v[1].v, 1 - (band + 1) * 30 / 180.0f);
        EXPECT_FLOAT_EQ(v.front().u, 0);
        EXPECT_FLOAT_EQ(v.back().u, 1);
        for (const sphere_vertex& p : v) {
            EXPECT_NEAR(std::hypot(p.position[0], p.position[1], p.position[2]), 1, 1e-6);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(p.normal[k], p.position[k]);
        }
    }
    EXPECT_FLOAT_EQ(sink.strips[0].vertices[0].position[2], 1);   // the +z pole
    EXPECT_FLOAT_EQ(sink.strips[5].vertices[1].position[2], -1);  // the -z pole
    // Longitude 90 degrees on the equator is +y.
    const sphere_vertex& east = sink.strips[2].vertices[2 * 3 + 1];
    EXPECT_NEAR(east.position[1], 1, 1e-6);
    EXPECT_NEAR(east.position[0], 0, 1e-6);
}

TEST(SphereStrips, MirroredTextureRunsBackAndInwardNormalsAreNegated) {
    recording_sink sink;
    emit_sphere_strips(60, true, true, sink);
    ASSERT_EQ(sink.strips.size(), 3u);
    for (const auto& strip : sink.strips) {
        ASSERT_EQ(strip.vertices.size(), 14u);
        EXPECT_FLOAT_EQ(strip.vertices.front().u, 1);
        EXPECT_FLOAT_EQ(strip.vertices.back().u, 0);
        for (const sphere_vertex& p : strip.vertices)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(p.normal[k], -p.position[k]);
    }
}

TEST(SphereStrips, AStepThatDoesNotDivide180DrawsNothing) {
    for (int step : {0, -3, 7, 200}) {
        recording_sink sink;
        emit_sphere_strips(step, false, false, sink);
        EXPECT_TRUE(sink.strips.empty()) << step;
    }
}

// The eye's height over the plane of each quad of the recorded strips, over its distance from the
// quad's first corner, with the eye at `eye` in the sphere's frame.
std::vector<double> quad_sines(const recording_sink& sink, const vector3<double>& eye) {
    const auto at = [](const sphere_vertex& v) {
        return vector3<double>{v.position[0], v.position[1], v.position[2]};
    };
    std::vector<double> sines;
    for (const recorded_strip& strip : sink.strips) {
        for (size_t i = 3; i < strip.vertices.size(); i += 2) {
            const vector3<double> upper = at(strip.vertices[i - 3]), lower = at(strip.vertices[i - 2]);
            const vector3<double> next_upper = at(strip.vertices[i - 1]), next_lower = at(strip.vertices[i]);
            // A quad closing at a pole has its upper corners in one point.
            const vector3<double> n = (next_upper - upper).norm() > 1e-9
                                          ? cross(lower - upper, next_upper - upper)
                                          : cross(next_lower - lower, upper - lower);
            sines.push_back(std::abs(dot(n.normalized(), eye - lower)) / (eye - lower).norm());
        }
    }
    return sines;
}

// The eye in the sphere's frame, with the frame's origin moved to it.
std::vector<double> frame_seen_from(const vector3<double>& eye) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eye.x, -eye.y, -eye.z, 1};
}

// Taken off above Sydney's harbour (151.209 E, 33.857 S), 9.84 km over the Earth's 3-degree globe,
// whose map is turned half a turn about its axis: the plane of one quad passes about 500 m from the
// eye, and a software GL with anisotropic filtering took seconds to fill that sliver.
TEST(SphereStrips, AQuadSeenAlmostEdgeOnIsLeftOut) {
    const double lon = (151.209 - 180) * std::numbers::pi / 180, lat = -33.857 * std::numbers::pi / 180;
    const vector3<double> eye =
        vector3<double>{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)} *
        1.0015433;
    recording_sink all;
    emit_sphere_strips(3, false, false, all);
    const std::vector<double> before = quad_sines(all, eye);
    ASSERT_EQ(before.size(), 60u * 120u);
    EXPECT_LT(*std::min_element(before.begin(), before.end()), 0.3 * EDGE_ON_QUAD_SINE);

    const std::vector<double> modelview = frame_seen_from(eye);
    recording_sink kept;
    edge_on_quad_filter filter(kept, modelview.data());
    emit_sphere_strips(3, false, false, filter);
    EXPECT_EQ(kept.open, 0);
    for (const recorded_strip& strip : kept.strips) {
        EXPECT_GE(strip.vertices.size(), 4u);
        EXPECT_EQ(strip.vertices.size() % 2, 0u);
    }
    const std::vector<double> after = quad_sines(kept, eye);
    for (double sine : after) EXPECT_GE(sine, 0.99 * EDGE_ON_QUAD_SINE);
    // Only the quads seen edge-on go: a band of them around the eye's horizon.
    const auto edge_on = std::count_if(before.begin(), before.end(),
                                       [](double sine) { return sine < 1.01 * EDGE_ON_QUAD_SINE; });
    EXPECT_GE(after.size(), before.size() - size_t(edge_on));
    EXPECT_LT(edge_on, 10);
}

vector3<double> column(const facing_frame& f, int c) {
    return {f.matrix[4 * c], f.matrix[4 * c + 1], f.matrix[4 * c + 2]};
}

void expect_orthonormal_rotation(const facing_frame& f) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(column(f, c).norm(), 1, 1e-6) << c;
        EXPECT_EQ(f.matrix[4 * c + 3], 0) << c;
        for (int d = c + 1; d < 3; ++d) EXPECT_NEAR(dot(column(f, c), column(f, d)), 0, 1e-6) << c << d;
    }
    // Right-handed: x cross y is z.
    EXPECT_NEAR((cross(column(f, 0), column(f, 1)) - column(f, 2)).norm(), 0, 1e-6);
    EXPECT_EQ(f.matrix[15], 1);
}

// A model-view matrix: some rotation and scale, translated to t.
std::vector<double> modelview_at(double x, double y, double z) {
    return {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, x, y, z, 1};
}

TEST(FacingFrame, FacesTheEyeWithTheCameraUpAndKeepsTheOrigin) {
    const camera_pose camera{{0, 0, 0}, {1, 0, 0, 0}};
    const auto modelview = modelview_at(3, 0, -4);
    const facing_frame f = facing_eye_frame(modelview.data(), camera);
    expect_orthonormal_rotation(f);
    EXPECT_FLOAT_EQ(f.distance, 5);
    const vector3<double> z = column(f, 2), y = column(f, 1);
    EXPECT_NEAR(z.x, -0.6, 1e-9);
    EXPECT_NEAR(z.z, 0.8, 1e-9);
    // The up axis (0, 1, 0) is already perpendicular to z here.
    EXPECT_NEAR(y.y, 1, 1e-9);
    EXPECT_EQ(f.matrix[12], 3);
    EXPECT_EQ(f.matrix[14], -4);
}

TEST(FacingFrame, TheCameraOrientationAndPositionEnterThroughTheInverseRotation) {
    // The camera turned 90 degrees about z: the inverse rotation takes +y to +x.
    const double h = std::sqrt(0.5);
    const camera_pose camera{{0, 0, 2}, {h, 0, 0, h}};
    const auto modelview = modelview_at(0, 0, -10);
    const facing_frame f = facing_eye_frame(modelview.data(), camera);
    expect_orthonormal_rotation(f);
    // P = T - R(-position) = (0, 0, -10) + (0, 0, 2).
    EXPECT_FLOAT_EQ(f.distance, 8);
    EXPECT_NEAR(column(f, 2).z, 1, 1e-6);
    EXPECT_NEAR(column(f, 1).x, 1, 1e-6);
}

TEST(FacingFrame, TowardATargetTurnsToItButReturnsTheOriginsDistance) {
    const camera_pose camera{{0, 0, 0}, {1, 0, 0, 0}};
    const auto modelview = modelview_at(0, 0, -5);
    const facing_frame f = facing_target_frame(modelview.data(), camera, {7, 0, -5});
    expect_orthonormal_rotation(f);
    EXPECT_FLOAT_EQ(f.distance, 5);
    EXPECT_NEAR(column(f, 2).x, 1, 1e-9);
}

TEST(FacingFrame, DegenerateDirectionsStillGiveAFiniteBasis) {
    const camera_pose camera{{0, 0, 0}, {1, 0, 0, 0}};
    // The origin at the eye: no direction toward it.
    const auto at_eye = modelview_at(0, 0, 0);
    const facing_frame f0 = facing_eye_frame(at_eye.data(), camera);
    expect_orthonormal_rotation(f0);
    EXPECT_EQ(f0.distance, 0);
    EXPECT_NEAR(column(f0, 2).z, 1, 1e-9);
    // The eye straight above the origin: the direction runs along the up axis.
    const auto below = modelview_at(0, -3, 0);
    const facing_frame f1 = facing_eye_frame(below.data(), camera);
    expect_orthonormal_rotation(f1);
    EXPECT_NEAR(column(f1, 2).y, 1, 1e-9);
    EXPECT_NEAR(column(f1, 0).x, 1, 1e-9);
}

TEST(GlMatrices, StoredElementKGoesToRowKMod3ColumnKDiv3) {
    const double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    float gl[16];
    matrix3_to_gl(m, gl);
    const float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(gl[i], expected[i]) << i;
}

}  // namespace
