// The illustration file: shapes sampled into sky directions, unknown element types skipped, a later
// record of a name winning, and records that break a limit ending the reading without overruns.
#include "guides/constellation_illustrations.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/constants.h"
#include "formats/paths.h"
#include "guides/sky_lines.h"
#include "support/scratch_directory.h"

namespace {

// Builds the byte image of an illustration file; each method appends to bytes and returns *this,
// so one record is written as a single chain of calls.
struct illust_writer {
    std::vector<unsigned char> bytes;

    illust_writer& i8(int v) {
        bytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    illust_writer& i32(int32_t v) {
        // Writes the low byte first, so 0x01020304 becomes 04 03 02 01; shifting the value as
        // uint32_t keeps negatives defined, and -1 writes four 0xFF bytes.
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<unsigned char>(uint32_t(v) >> (8 * k)));
        return *this;
    }
    // Stores the float's bit pattern through i32, so floats share the same little-endian layout.
    illust_writer& f32(float v) { return i32(std::bit_cast<int32_t>(v)); }
    illust_writer& name(const std::string& n) {
        // One length byte, then the characters with no terminator; i8 keeps only the low byte of
        // the length.
        i8(int(n.size()));
        bytes.insert(bytes.end(), n.begin(), n.end());
        return *this;
    }
    // Plane distance d and the identity placement.
    illust_writer& header(const std::string& n, float d = 1) {
        name(n).f32(d);
        // Nine floats of a 3x3 matrix in row order; k % 4 == 0 holds for k = 0, 4 and 8, the
        // diagonal, so the diagonal is 1 and the rest is 0.
        for (int k = 0; k < 9; ++k) f32(k % 4 == 0 ? 1.0f : 0.0f);
        return *this;
    }
    // Element type 3, the value 1, then centre x, y and radius.
    illust_writer& circle(float x, float y, float r) { return i32(3).i32(1).f32(x).f32(y).f32(r); }
    illust_writer& polyline(std::initializer_list<float> xy) {
        // Type 1, the value 1, then the point count as half the number of coordinates: {0, 0, 1,
        // 0, 1, 1} gives 3.
        i32(1).i32(1).i32(int32_t(xy.size() / 2));
        for (float v : xy) f32(v);
        return *this;
    }
    illust_writer& nurbs(int degree, std::initializer_list<float> knots, std::initializer_list<float> xy) {
        // Type 2, the value 1, the degree, the knot count and knots, then the control point count
        // and coordinates.
        i32(2).i32(1).i32(degree).i32(int32_t(knots.size()));
        for (float k : knots) f32(k);
        i32(int32_t(xy.size() / 2));
        for (float v : xy) f32(v);
        return *this;
    }
};

// Every record of the file read into a fresh map; the number of records read.
int read_all(const std::vector<unsigned char>& bytes) {
    // The map is shared by every test, so it is cleared to keep records from an earlier read out
    // of the counts.
    illustration_map.clear();
    FILE* f = tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Rewinding after the write makes the reader start at the first record.
    std::rewind(f);
    int records = 0;
    while (read_constellation_illustrations(f)) ++records;
    std::fclose(f);
    return records;
}

illust_writer fixture() {
    illust_writer w;
    // A circle of radius 1 at (5, 5), then 0 ending the record.
    w.header("Ori").i32(3).i32(1).f32(5).f32(5).f32(1).i32(0);  // drawn over by the second Ori
    // The element of unknown type 7 is skipped without ending the record, and the polyline after
    // it is still read.
    w.header("Cyg").circle(0, 0, 1).i32(7).polyline({0, 0, 1, 0, 1, 1}).i32(0);
    w.header("Lyr").nurbs(1, {0, 0, 1, 1}, {0, 0, 1, 0}).i32(0);
    w.header("Ori").circle(0, 0, 2);  // the end of the file ends the record
    return w;
}

vector3<double> direction(const vector3<float>& v) {
    return {v.x, v.y, v.z};
}

double angle_deg(const vector3<double>& a, const vector3<double>& b) {
    return std::acos(std::clamp(dot(a, b) / (a.norm() * b.norm()), -1.0, 1.0)) / DEG_TO_RAD;
}

TEST(ConstellationIllustrations, ShapesOfTheFixture) {
    // Four records but three names: the fourth record, a second Ori, replaces the first.
    ASSERT_EQ(read_all(fixture().bytes), 4);
    ASSERT_EQ(illustration_map.size(), 3u);

    // Each name is stored with the prefix "CNST_".
    const illustration_polylines& cyg = illustration_map.at("CNST_Cyg");
    ASSERT_EQ(cyg.size(), 2u);  // the circle and the polyline after type 7
    ASSERT_EQ(cyg[0].size(), 25u);
    // With plane distance 1 and radius 1, every circle point lies atan(1 / 1) = 45 degrees from
    // the plane's normal; that normal is the equatorial pole turned by MAT_EQ_TO_ECL, so the
    // samples are held in ecliptic coordinates.
    const vector3<double> normal = MAT_EQ_TO_ECL * vector3<double>{0, 0, 1};
    for (const vector3<float>& p : cyg[0]) {
        EXPECT_NEAR(p.norm(), 1, 1e-6);
        EXPECT_NEAR(angle_deg(direction(p), normal), 45, 1e-4);
    }
    // The sampled circle is closed: its first and last of the 25 points are equal.
    EXPECT_EQ(cyg[0].front(), cyg[0].back());
    EXPECT_EQ(cyg[1].size(), 3u);

    // Degree 1, knots 0 0 1 1: t = 0, 0.2, ..., 0.8 and just inside the end, along x at d = 1.
    const illustration_polylines& lyr = illustration_map.at("CNST_Lyr");
    ASSERT_EQ(lyr.size(), 1u);
    ASSERT_EQ(lyr[0].size(), 6u);
    const double expected_x[] = {0, 0.2, 0.4, 0.6, 0.8, 0.99999};
    const matrix3<double> to_equatorial = MAT_ECL_TO_EQ;
    for (size_t i = 0; i < 6; ++i) {
        // Turned back to equatorial, x / z is the point's x on the plane at distance 1.
        const vector3<double> eq = to_equatorial * direction(lyr[0][i]);
        EXPECT_NEAR(eq.x / eq.z, expected_x[i], 1e-5) << i;
    }

    const illustration_polylines& ori = illustration_map.at("CNST_Ori");  // the second record
    ASSERT_EQ(ori.size(), 1u);
    const vector3<double> eq = to_equatorial * direction(ori[0][0]);
    // The circle of radius 2 about the origin starts on +x, so its first sample gives x / z = 2,
    // not the first Ori's centre at 5.
    EXPECT_NEAR(eq.x / eq.z, 2, 1e-5);
}

TEST(ConstellationIllustrations, HostileRecordsEndTheReading) {
    // Each hostile record follows this good one, so a correct reader yields exactly one record and
    // only "CNST_And".
    const illust_writer good = illust_writer().header("And").circle(0, 0, 1).i32(0);
    const auto after_good = [&](const illust_writer& bad) {
        std::vector<unsigned char> bytes = good.bytes;
        bytes.insert(bytes.end(), bad.bytes.begin(), bad.bytes.end());
        return bytes;
    };
    illust_writer points;
    // A point count of 2001, with all its coordinates present, must still be refused.
    points.header("Bad").i32(1).i32(1).i32(2001);
    for (int k = 0; k < 2001; ++k) points.f32(0).f32(0);
    illust_writer long_name;
    long_name.name(std::string(64, 'x'));
    // Cases: a zero name length, a length byte of 251, a name with nothing after it, too many
    // points, a NURBS with two knots for degree 3, a knot count of 1001 with no knots, negative
    // counts, degree and second value, an ellipse whose axis is 0, a circle and a header cut
    // short, and a bare name.
    const std::vector<illust_writer> hostile = {
        illust_writer().i8(0),
        illust_writer().i8(-5).i32(0),
        long_name,
        points,
        illust_writer().header("Bad").i32(2).i32(1).i32(3).i32(2).f32(0).f32(1).i32(1).f32(0).f32(0),
        illust_writer().header("Bad").i32(2).i32(1).i32(1).i32(1001),
        illust_writer().header("Bad").i32(1).i32(-1),
        illust_writer().header("Bad").i32(3).i32(-3),
        illust_writer().header("Bad").i32(2).i32(1).i32(-2),
        illust_writer().header("Bad").i32(4).i32(1).f32(0).f32(0).f32(0).f32(0).f32(0.5f),
        illust_writer().header("Bad").i32(3).i32(1).f32(0).f32(0),
        illust_writer().name("Bad").f32(1).f32(1),
        illust_writer().name("Bad"),
    };
    for (size_t i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(read_all(after_good(hostile[i])), 1) << "case " << i;
        EXPECT_EQ(illustration_map.size(), 1u) << "case " << i;
        EXPECT_TRUE(illustration_map.contains("CNST_And")) << "case " << i;
    }
}

TEST(ConstellationIllustrations, EllipseAndBoundedNurbs) {
    illust_writer w;
    // Ellipse: centre (0, 0), then 0, 2 and 0.5; the checks below show a major axis of 2 along y
    // and a minor half-axis of 2 × 0.5 = 1.
    w.header("Ell").i32(4).i32(1).f32(0).f32(0).f32(0).f32(2).f32(0.5f).i32(0);
    // A step far below the float spacing of t: the sampling still ends.
    w.header("Tiny").nurbs(1, {1e6f, 1e6f, 1e6f + 0.1f, 1e6f + 0.1f}, {0, 0, 1, 0, 2, 0}).i32(0);
    w.header("Zero").nurbs(1, {-1, -1, 0, 0}, {0, 0, 1, 0}).i32(0);  // ends at t1 = 0
    // Fewer control points than the order: read past and left out, never evaluated.
    w.header("Few").nurbs(3, {0, 0, 1, 1, 1, 1}, {0, 0, 1, 0}).i32(0);
    ASSERT_EQ(read_all(w.bytes), 4);
    // A curve with too few control points leaves an empty sample list, yet the name is still
    // stored.
    EXPECT_TRUE(illustration_map.at("CNST_Few")[0].empty());
    const illustration_polylines& e = illustration_map.at("CNST_Ell");
    ASSERT_EQ(e[0].size(), 25u);
    const vector3<double> first = MAT_ECL_TO_EQ * direction(e[0][0]);  // major axis along y, length 2
    EXPECT_NEAR(first.y / first.z, 2, 1e-5);
    // Sample 6 of the 24 steps around is a quarter turn from the first.
    const vector3<double> quarter = MAT_ECL_TO_EQ * direction(e[0][6]);  // minor axis toward -x
    EXPECT_NEAR(quarter.x / quarter.z, -1, 1e-5);
    // At most five samples a span for two spans plus the end and one more, so a step that cannot
    // advance t still ends.
    EXPECT_LE(illustration_map.at("CNST_Tiny")[0].size(), size_t(5 * 2 + 1 + 1));
    const std::vector<vector3<float>>& zero = illustration_map.at("CNST_Zero")[0];
    ASSERT_GE(zero.size(), 6u);  // single-precision steps may land just short of 0 once more
    const vector3<double> end = MAT_ECL_TO_EQ * direction(zero.back());
    EXPECT_NEAR(end.x / end.z, 1, 1e-5);  // the end sample at t1 itself, inside the range
}

TEST(ConstellationIllustrations, FadeIgnoresTheCollectionFlag) {
    kvl_draw_struct d;
    d.main_mode = 1;
    d.view_scale = 700 * AU_IN_PC_EXACT;
    // In main mode 1 the opacity falls with distance: 700 AU gives 0.5.
    EXPECT_NEAR(illustration_view_of(d).opacity, 0.5f, 1e-4);
    d.view_scale = 1;
    // The distance is also taken from the target's position: at 1001 AU nothing is drawn.
    d.target_position = {1001 * AU_IN_PC_EXACT, 0, 0};
    EXPECT_FALSE(illustration_view_of(d).opacity > 0);
    d.main_mode = 0;
    // Main mode 0 draws at full opacity whatever the distance.
    EXPECT_EQ(illustration_view_of(d).opacity, 1);
    EXPECT_FLOAT_EQ(illustration_view_of(d).radius, 1.0015f);
}

TEST(ConstellationIllustrations, LoaderEmptiesTheMapAndReadsTheDataDirectory) {
    scratch_directory scratch("illustrations");
    // A stale entry that the loader must remove even when it finds no file.
    illustration_map["CNST_Old"] = {};
    directory_slot slot;
    set_directory(slot, scratch.path().string());
    load_constellation_illustrations(slot);
    // With no file in the directory the map ends empty.
    EXPECT_TRUE(illustration_map.empty());
    const std::vector<unsigned char> bytes = fixture().bytes;
    std::ofstream(scratch.path() / "cnst_illust.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    load_constellation_illustrations(slot);
    // The fixture's three names, as ShapesOfTheFixture reads them.
    EXPECT_EQ(illustration_map.size(), 3u);
}

}  // namespace
