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

struct quad {
    sphere_vertex corners[4];  // upper, lower, then the next upper and lower
};

std::vector<quad> quads_of(const std::vector<recorded_strip>& strips) {
    std::vector<quad> quads;
    for (const recorded_strip& strip : strips)
        for (size_t i = 3; i < strip.vertices.size(); i += 2)
            quads.push_back(
                {{strip.vertices[i - 3], strip.vertices[i - 2], strip.vertices[i - 1], strip.vertices[i]}});
    return quads;
}

bool same_corners(const quad& a, const quad& b) {
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            if (a.corners[c].position[k] != b.corners[c].position[k] || a.corners[c].u != b.corners[c].u ||
                a.corners[c].v != b.corners[c].v)
                return false;
    return true;
}

vector3<double> at(const sphere_vertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

// The sines of the angles at which the eye sees the quad's centre and its farthest corner above the
// quad's plane.
struct quad_sines {
    double centre = 1, farthest = 1;
};

quad_sines seen_from(const quad& q, const vector3<double>& eye) {
    const vector3<double> upper = at(q.corners[0]), lower = at(q.corners[1]);
    const vector3<double> next_upper = at(q.corners[2]), next_lower = at(q.corners[3]);
    // A quad closing at a pole has its upper corners in one point.
    const vector3<double> n = ((next_upper - upper).norm() > 1e-9 ? cross(lower - upper, next_upper - upper)
                                                                  : cross(next_lower - lower, upper - lower))
                                  .normalized();
    const vector3<double> centre = (upper + lower + next_upper + next_lower) * 0.25;
    quad_sines s;
    s.centre = std::abs(dot(n, eye - centre)) / (eye - centre).norm();
    for (const vector3<double>& corner : {upper, lower, next_upper, next_lower})
        s.farthest = std::min(s.farthest, std::abs(dot(n, eye - corner)) / (eye - corner).norm());
    return s;
}

// Strips as a sink that filters its texture sees them: each begun after it was told whether its
// quads are seen nearly edge-on.
struct flagging_sink : recording_sink {
    bool told = false, next = false;
    std::vector<bool> edge_on_strips;
    void edge_on(bool e) {
        told = true;
        next = e;
    }
    void begin_strip() {
        EXPECT_TRUE(told);
        recording_sink::begin_strip();
        edge_on_strips.push_back(next);
        told = false;
    }
};

// Over the Earth's 3-degree globe (its map turned half a turn about the axis: longitude L of the map
// is L - 180 here), looking north along the surface: every quad is drawn, and those seen so nearly
// edge-on that a software GL's anisotropic filter took seconds over them are marked for the plain
// filter, the quads under an eye low over a corner of the grid among them.
TEST(SphereStrips, EveryQuadIsDrawnAndThoseSeenEdgeOnAreMarked) {
    const struct {
        const char* name;
        double longitude, latitude, height;  // degrees of the map, radii
        bool some_edge_on;
    } eyes[] = {
        {"above Sydney's harbour at take-off", 151.209, -33.857, 0.0015433, true},
        {"low over a corner on the equator", -90, 0, 1e-4, true},
        {"low over a corner near the pole", 3, 87, 1e-4, true},
        {"low over the pole", 0, 90, 1e-4, true},
        {"low over a corner on the date line", 180, -60, 1e-4, true},
        {"low over the middle of a quad", -88.5, 1.5, 1e-4, false},
    };
    recording_sink all;
    emit_sphere_strips(3, false, false, all);
    const std::vector<quad> every = quads_of(all.strips);
    ASSERT_EQ(every.size(), 60u * 120u);
    for (const auto& e : eyes) {
        SCOPED_TRACE(e.name);
        const double lon = (e.longitude - 180) * std::numbers::pi / 180,
                     lat = e.latitude * std::numbers::pi / 180;
        const vector3<double> up{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
        const vector3<double> eye = up * (1 + e.height);
        const vector3<double> east = std::abs(up.z) > 0.999
                                         ? vector3<double>{0, 1, 0}
                                         : cross(vector3<double>{0, 0, 1}, up).normalized();
        const vector3<double> north = cross(up, east);
        // Rows east, up, south: the eye looks north along the surface.
        const vector3<double> rows[3] = {east, up, north * -1.0};
        std::vector<double> modelview(16, 0.0);
        for (int r = 0; r < 3; ++r) {
            modelview[r] = rows[r].x;
            modelview[4 + r] = rows[r].y;
            modelview[8 + r] = rows[r].z;
            modelview[12 + r] = -dot(rows[r], eye);
        }
        modelview[15] = 1;

        flagging_sink sink;
        edge_on_quad_splitter splitter(sink, modelview.data());
        emit_sphere_strips(3, false, false, splitter);
        EXPECT_EQ(sink.open, 0);
        std::vector<quad> drawn;
        std::vector<bool> marked;
        for (size_t k = 0; k < sink.strips.size(); ++k) {
            const recorded_strip& strip = sink.strips[k];
            EXPECT_GE(strip.vertices.size(), 4u);
            EXPECT_EQ(strip.vertices.size() % 2, 0u);
            for (const quad& q : quads_of({strip})) {
                drawn.push_back(q);
                marked.push_back(sink.edge_on_strips[k]);
            }
        }
        ASSERT_EQ(drawn.size(), every.size());
        int edge_on = 0, clearly_edge_on = 0;
        for (size_t i = 0; i < every.size(); ++i) {
            ASSERT_TRUE(same_corners(drawn[i], every[i])) << i;
            const quad_sines sines = seen_from(every[i], eye);
            if (sines.centre < 0.5 * EDGE_ON_QUAD_SINE) {
                ++clearly_edge_on;
                EXPECT_TRUE(marked[i]) << i;
            }
            if (sines.farthest > 2 * EDGE_ON_QUAD_SINE) {
                EXPECT_FALSE(marked[i]) << i;
            }
            edge_on += marked[i];
        }
        EXPECT_EQ(clearly_edge_on > 0, e.some_edge_on);
        EXPECT_LT(edge_on, 7200 / 20);  // about the horizon and under a low eye, not the globe
    }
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
