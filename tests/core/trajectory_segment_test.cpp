/*
 * Tests the parts that turn trajectory files into positions. Neville interpolation runs through
 * sample points, find_trajectory_segment picks the segment that covers a time, and fixed-size
 * binary records are read back, with short or non-finite records refused. The end-to-end test
 * generates a Mars file and compares interpolated positions with ERFA. Each segment holds four
 * times in t and four samples each in x, y and z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../tools/ppi_from_erfa.h"
#include "core/trajectory_segment.h"

namespace {

// A cubic, so four-point Neville interpolation must reproduce it up to rounding.
double cubic(double t) {
    return 3 - 2 * t + 0.5 * t * t - 0.125 * t * t * t;
}

// Four nodes at t0, t0 + span/3, t0 + 2span/3 and t0 + span. y and z are scaled copies of x, so
// mixing up the axes would show.
trajectory_segment cubic_segment(double t0, double span) {
    trajectory_segment s;
    for (int k = 0; k < 4; ++k) {
        s.t[k] = t0 + span * k / 3;
        s.x[k] = cubic(s.t[k]);
        s.y[k] = 2 * cubic(s.t[k]);
        s.z[k] = -cubic(s.t[k]);
    }
    return s;
}

std::string temporary_path(const char* name) {
    return ::testing::TempDir() + name;
}

TEST(Neville, ReproducesACubicAndItsNodes) {
    const double xs[4] = {-1, 0.25, 1.5, 4};
    double ys[4];
    for (int i = 0; i < 4; ++i) ys[i] = cubic(xs[i]);
    // At the nodes themselves the result must be the sample exactly.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(neville_interpolate(xs, ys, 4, xs[i]), ys[i]);
    for (double x : {-3.0, -0.7, 0.0, 0.9, 2.2, 3.99, 6.0})
        EXPECT_NEAR(neville_interpolate(xs, ys, 4, x), cubic(x), 1e-12 * std::max(1.0, std::abs(cubic(x))))
            << x;
    // A single point gives a constant, whatever x is.
    EXPECT_EQ(neville_interpolate(xs, ys, 1, 17.0), ys[0]);
    // Two points give the line through (-1, ys[0]) and (0.25, ys[1]), which are 1.25 apart. At x =
    // 0, one unit from the first point, that is ys[0] + (ys[1] - ys[0]) / 1.25.
    EXPECT_NEAR(neville_interpolate(xs, ys, 2, 0.0), ys[0] + (ys[1] - ys[0]) / 1.25, 1e-14);
}

TEST(Neville, MalformedInputStaysFinite) {
    // Two equal times keep the nearest sample, not the origin; no points give 0.
    const double xs[4] = {0, 1, 1, 2};
    const double ys[4] = {5, 6, 7, 8};
    // At 1.9 the nearest time is 2, so the sample is 8. At 0.2 the nearest time is 0, so the
    // sample is 5.
    EXPECT_EQ(neville_interpolate(xs, ys, 4, 1.9), 8);
    EXPECT_EQ(neville_interpolate(xs, ys, 4, 0.2), 5);
    EXPECT_EQ(neville_interpolate(xs, ys, 0, 0.2), 0);
    // Times a few denormals apart and samples near the largest double overflow the differences.
    const double tiny_x[4] = {1e-322, 2e-322, 3e-322, 4e-322};
    const double huge_y[4] = {1e300, -1e300, 1e300, -1e300};
    // 1.4e-322 is nearest the first time, so the first sample 1e300 comes back.
    EXPECT_EQ(neville_interpolate(tiny_x, huge_y, 4, 1.4e-322), 1e300);
    const double wide_x[4] = {0, 1, 2, 3};
    const double top_y[4] = {1.7e308, -1.7e308, 1.7e308, -1.7e308};
    // Neighbouring samples differ by 3.4e308, beyond the largest double, yet the result must stay
    // finite.
    EXPECT_TRUE(std::isfinite(neville_interpolate(wide_x, top_y, 4, 1.5)));
    // More points than the local buffer holds: a line stays a line.
    double many_x[12], many_y[12];
    for (int i = 0; i < 12; ++i) {
        many_x[i] = i;
        many_y[i] = 3 * i + 1;
    }
    // Twelve points on y = 3x + 1 give 3 * 5.5 + 1 = 17.5 at 5.5.
    EXPECT_NEAR(neville_interpolate(many_x, many_y, 12, 5.5), 17.5, 1e-9);
}

TEST(TrajectorySearch, TableOfCases) {
    // Segments [0, 3], [3, 6], [6, 9], then a gap, [10, 13].
    const std::vector<trajectory_segment> segments = {cubic_segment(0, 3), cubic_segment(3, 3),
                                                      cubic_segment(6, 3), cubic_segment(10, 3)};
    // Times are in days, so one second is 1/86400.
    const double second = 1.0 / 86400;
    struct Case {
        double t;
        int expected;
    } cases[] = {{0, 0},        {1.5, 0},          {4, 1},   {8.9, 2}, {9.5, 3}, {13, 3},
                 {-second, -1}, {13 + second, -1}, {NAN, -1}};
    // The arguments are the segments, the time, and the first and last index to search, both
    // inclusive. A time in the gap between 9 and 10 maps to the next segment, 3. The end time 13
    // belongs to the last segment, and one second beyond either end gives -1.
    for (const Case& c : cases) EXPECT_EQ(find_trajectory_segment(segments, c.t, 0, 3), c.expected) << c.t;
    const int shared = find_trajectory_segment(segments, 3, 0, 3);
    // Time 3 ends segment 0 and starts segment 1, and either answer is accepted.
    EXPECT_TRUE(shared == 0 || shared == 1);
    // Sub-ranges and ranges the vector does not hold.
    EXPECT_EQ(find_trajectory_segment(segments, 7, 2, 2), 2);
    EXPECT_EQ(find_trajectory_segment(segments, 7, 0, 1), -1);
    EXPECT_EQ(find_trajectory_segment(segments, 7, 0, 4), -1);
    EXPECT_EQ(find_trajectory_segment(segments, 7, 2, 1), -1);
    EXPECT_EQ(find_trajectory_segment({}, 7, 0, 0), -1);
}

TEST(TrajectorySearch, EndsForEveryInput) {
    const std::vector<trajectory_segment> one = {cubic_segment(100, 4)};
    // The checked search tests the time against the segment itself, so 99, before the start at
    // 100, gives -1.
    EXPECT_EQ(find_trajectory_segment(one, 102, 0, 0), 0);
    EXPECT_EQ(find_trajectory_segment(one, 99, 0, 0), -1);
    // The unchecked search does no range test: with one segment it returns 0 for any time, NaN
    // included.
    for (double t : {-1e9, 99.0, 102.0, 1e9, double(NAN)})
        EXPECT_EQ(find_trajectory_segment_unchecked(t, one, 0, 0), 0);

    std::vector<trajectory_segment> many;
    for (int j = 0; j < 1000; ++j) many.push_back(cubic_segment(4.0 * j, 4));
    EXPECT_EQ(find_trajectory_segment_unchecked(-50, many, 0, 999), 1);  // before the table: the lower pair
    EXPECT_EQ(find_trajectory_segment_unchecked(1e7, many, 0, 999), 999);
    EXPECT_EQ(find_trajectory_segment_unchecked(NAN, many, 0, 999), 1);
    // Segment j covers [4j, 4j + 4], so 4j + 1 lies inside it, from the first segment to the last.
    for (int j : {0, 1, 499, 998, 999}) EXPECT_EQ(find_trajectory_segment(many, 4.0 * j + 1, 0, 999), j);
}

TEST(TrajectoryFile, ReadsWholeRecordsAndRefusesAShortOne) {
    const std::string path = temporary_path("short.ppi");
    std::vector<trajectory_segment> written = {cubic_segment(0, 3), cubic_segment(3, 3)};
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // The file holds two whole records and then the first 100 bytes of a third. With four groups
    // of four doubles, that is past the 96 bytes of t, x and y.
    std::fwrite(written.data(), sizeof(trajectory_segment), 2, out);
    std::fwrite(&written[0], 1, 100, out);  // a record cut inside its z group
    std::fclose(out);

    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    trajectory_segment s;
    ASSERT_TRUE(s.read(in));
    EXPECT_EQ(std::memcmp(&s, &written[0], sizeof s), 0);
    ASSERT_TRUE(s.read(in));
    EXPECT_EQ(std::memcmp(&s, &written[1], sizeof s), 0);
    // The cut record is refused, and a read at end of file is refused too.
    EXPECT_FALSE(s.read(in));
    EXPECT_FALSE(s.read(in));
    std::fclose(in);
    std::remove(path.c_str());

    trajectory_segment scaled = written[1];
    // Scaling by 1 leaves the record unchanged bit for bit. Scaling by 0.5 halves the positions
    // and leaves the times as they were.
    scaled.scale(1);
    EXPECT_EQ(std::memcmp(&scaled, &written[1], sizeof scaled), 0);
    scaled.scale(0.5);
    EXPECT_EQ(scaled.t[2], written[1].t[2]);
    EXPECT_EQ(scaled.x[2], written[1].x[2] * 0.5);
    EXPECT_EQ(scaled.z[3], written[1].z[3] * 0.5);
}

// A NaN or an infinity anywhere in a record would break the search by time: the record is refused.
TEST(TrajectoryFile, RefusesARecordWithANonFiniteNumber) {
    const std::string path = temporary_path("nan.ppi");
    // field / 4 picks the group (t, x, y, z) and field % 4 the sample. Even fields get NaN and odd
    // ones infinity, so every group sees both, and a bad time as well as a bad position must be
    // refused.
    for (int field = 0; field < 16; ++field) {
        trajectory_segment bad = cubic_segment(0, 3);
        double* groups[] = {bad.t, bad.x, bad.y, bad.z};
        groups[field / 4][field % 4] = field % 2 ? HUGE_VAL : NAN;
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(&bad, sizeof bad, 1, out);
        std::fclose(out);
        FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        trajectory_segment s;
        EXPECT_FALSE(s.read(in)) << field;
        std::fclose(in);
    }
    std::remove(path.c_str());
}

// A generated Mars trajectory read back, searched and interpolated against ERFA itself.
TEST(TrajectoryFile, GeneratedPlanetTrajectoryFollowsErfa) {
    const std::string path = temporary_path("Mars.ppi");
    const int mars = 3;
    // The 1000 days in spans of 8 give the 125 segments checked below.
    ASSERT_TRUE(write_ppi(path.c_str(), sample_ppi_trajectory(mars, 2451000.5, 2452000.5, 8)));
    std::vector<trajectory_segment> segments;
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // Reads records until the first one that fails, which here is the end of the file.
    for (trajectory_segment s; s.read(in);) segments.push_back(s);
    std::fclose(in);
    std::remove(path.c_str());
    ASSERT_EQ(segments.size(), 125u);

    const int last = int(segments.size()) - 1;
    // A stride of 13.37 days is not a multiple of the segment length, so the test times fall at
    // varied places inside segments.
    for (double jd = 2451000.5; jd <= 2452000.5; jd += 13.37) {
        const int j = find_trajectory_segment(segments, jd, 0, last);
        ASSERT_GE(j, 0) << jd;
        const trajectory_segment& s = segments[j];
        const vector3<double> p{neville_interpolate(s.t, s.x, 4, jd), neville_interpolate(s.t, s.y, 4, jd),
                                neville_interpolate(s.t, s.z, 4, jd)};
        const vector3<double> expected = ppi_body_position_km(mars, jd);
        EXPECT_LT((p - expected).norm(), 10.0) << jd;  // km: 0.01 arcsecond at 2e8 km
    }
    // A time just before the first segment is outside the file and gives -1.
    EXPECT_EQ(find_trajectory_segment(segments, 2451000.5 - 1e-3, 0, last), -1);
}

}  // namespace
