// The S stars: the catalogue's unit conversions, the skipping of damaged records, orbits that close
// around the black hole, and the orientation of their sky frame against ERFA.
#include "deepsky/s_stars.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "core/s_star_records.h"
#include "deepsky/blackbody.h"
#include "deepsky/galactic_center.h"
#include "support/text_stream.h"

namespace {

// Copies the literal values into the string vector that s_star_from_values takes, so each record
// can be written inline in a single call.
std::vector<std::string> values(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

// The expected numbers follow from the fields. A period of 16 years gives n = 360 / (16 × 365.25)
// = 0.061602 degrees a day. An epoch 2.35 years after J2000 gives 2451545 + 2.35 × 365.25 =
// 2451545 + 858.3375, where M0 is 0. The temperature -1 falls back on the letter B, which the next
// test maps to 20000.
TEST(SStars, RecordValuesBecomeOrbitElements) {
    S_star s;
    ASSERT_TRUE(s_star_from_values(
        "S2", values({"0.125", "0.88", "134.18", "226.94", "65.51", "2.35", "16", "B", "-1"}), s));
    EXPECT_NEAR(s.orbit.a, 0.0048481, 1e-7);
    EXPECT_NEAR(s.orbit.n, 0.061602, 1e-6);
    EXPECT_NEAR(s.orbit.epoch, 2451545 + 858.3375, 1e-6);
    EXPECT_EQ(s.orbit.e, 0.88);
    EXPECT_EQ(s.orbit.M0, 0);
    EXPECT_EQ(s.spectral_letter, 'B');
    EXPECT_EQ(s.color_class, temperature_class(star_color_table, 20000));
}

// A temperature of -1 or 0 is replaced by one chosen from the spectral letter, and the unknown
// letter X gets 2000. A positive temperature such as 9000 is kept as given.
TEST(SStars, TemperatureFallsBackOnTheLetter) {
    const struct {
        const char* letter;
        const char* temperature;
        float expected;
    } cases[] = {{"K", "-1", 4000},  {"E", "0", 15000}, {"L", "-1", 4400},  {"O", "-1", 34000},
                 {"B", "-1", 20000}, {"X", "-1", 2000}, {"K", "9000", 9000}};
    for (const auto& c : cases) {
        S_star s;
        ASSERT_TRUE(s_star_from_values(
            "S", values({"0.1", "0.5", "0", "0", "0", "0", "10", c.letter, c.temperature}), s));
        EXPECT_EQ(s.color_class, temperature_class(star_color_table, c.expected))
            << c.letter << c.temperature;
    }
}

// S3 has eight values, S4 a word where a number belongs, and S5 a period of 0. For each of them
// the reader still returns 1 with ok false, so the loop reads on to S6.
TEST(SStars, DamagedRecordsAreSkippedAndReadingGoesOn) {
    text_stream file("S1 : 0.1, 0.5, 0, 0, 0, 0, 10, B, -1\n"
                     "S3 : 0.1, 0.5, 0, 0, 0, 0, 10, B\n"
                     "S4 : 0.1, zero, 0, 0, 0, 0, 10, B, -1\n"
                     "S5 : 0.1, 0.5, 0, 0, 0, 0, 0, B, -1\n"
                     "S6 : 0.2, 0.5, 0, 0, 0, 0, 10, K, -1\n");
    std::vector<std::string> kept;
    S_star s;
    bool ok = false;
    // Reading stops only when the return differs from 1, so a damaged line never ends the file
    // early.
    while (read_s_star_record(file.get(), s, ok) == 1)
        if (ok) kept.push_back(s.name);
    EXPECT_EQ(kept, (std::vector<std::string>{"S1", "S6"}));
}

TEST(SStars, EllipseClosesWithTheBlackHoleAtAFocus) {
    // The star list and the frame are shared state. Both are reset here, and the list is cleared
    // again at the end, so no other test sees this star.
    s_stars.clear();
    s_star_frame = make_s_star_frame();
    S_star s;
    ASSERT_TRUE(
        s_star_from_values("S2", values({"0.125", "0.88", "134", "227", "66", "2.35", "16", "B", "-1"}), s));
    s_stars.push_back(s);
    space_curve curve;
    // The owner points the curve at the S star kind and at the star just pushed as index 0 of
    // s_stars.
    curve.owner = kvl_object(OBJECT_S_STAR, 0, 0, 0);
    s_star_orbit_curve_points(curve);
    ASSERT_EQ(curve.points.size(), size_t(S_STAR_ORBIT_POINTS));
    const vector3<double> focus = galactic_center_position();
    double lo = 1e9, hi = 0, step = 0;
    for (size_t k = 0; k < curve.points.size(); ++k) {
        const double r = (curve.points[k] - focus).norm();
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        // The modulo pairs the last point with the first, so step also measures the gap that
        // closes the loop.
        step = std::max(step, (curve.points[k] - curve.points[(k + 1) % curve.points.size()]).norm());
    }
    const double a = s.orbit.a;
    // With e = 0.88 the nearest point is at a × 0.12 and the farthest at a × 1.88. The apocentre
    // is held only to 1e-4 of a, the pericentre to 1e-9.
    EXPECT_NEAR(lo, a * (1 - 0.88), a * 1e-9);
    EXPECT_NEAR(hi, a * (1 + 0.88), a * 1e-4);
    EXPECT_LT(step, 0.02 * a);  // the last point joins the first
    s_stars.clear();
}

// With e = 1.5 the orbit is a hyperbola, so only part of the 360 requested points lie on its
// branch. The rest are left out, and every kept point stays finite.
TEST(SStars, OpenOrbitsKeepOnlyTheirBranch) {
    s_stars.clear();
    S_star s;
    ASSERT_TRUE(s_star_from_values("X", values({"0.1", "1.5", "0", "0", "0", "0", "10", "B", "-1"}), s));
    s_stars.push_back(s);
    space_curve curve;
    curve.owner = kvl_object(OBJECT_S_STAR, 0, 0, 0);
    s_star_orbit_points(curve, 360);
    ASSERT_FALSE(curve.points.empty());
    EXPECT_LT(curve.points.size(), size_t(360));
    for (const auto& p : curve.points) EXPECT_TRUE(std::isfinite(p.norm()));
    // An eccentricity whose square overflows (a damaged record) still gives finite positions.
    ASSERT_TRUE(s_star_from_values(
        "Y", values({"0.1416", "0.8E201", "171.10", "101.06", "17.99", "3.19", "19.2", "L", "-1"}), s));
    for (double years : {0.0, 3.19, 30.0}) {
        // The times lie at J2000, at the record's epoch of 3.19 years, and well past it.
        s_star_update_position(s, 2451545 + 365.25 * years);
        const vector3<double>& p = s.orbit.position;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << years;
    }
    s_stars.clear();
}

TEST(SStars, FramePointsItsZAxisFromTheBlackHoleToTheSun) {
    const matrix3<double> frame = make_s_star_frame();
    // The z column points from the black hole to the Sun, so its negation is the direction to the
    // hole in ecliptic coordinates. The transpose of the rotation takes that direction back to
    // equatorial.
    const vector3<double> to_hole_ecliptic = -frame.column(2);
    const vector3<double> eq = MAT_EQ_TO_ECL.transposed() * to_hole_ecliptic;
    double l = 0, b = 0, l0 = 0, b0 = 0;
    eraIcrs2g(std::atan2(eq.y, eq.x), std::asin(eq.z), &l, &b);
    eraIcrs2g(266.4051 * ERFA_DD2R, -28.93617 * ERFA_DD2R, &l0, &b0);
    // std::remainder folds the longitude difference into -π..π, so a wrap across 0 or 2π still
    // counts as near. The gap to RA 266.4051°, Dec -28.93617° may be at most 0.05 arcseconds.
    EXPECT_NEAR(std::remainder(l - l0, 2 * ERFA_DPI) * ERFA_DR2D * 3600, 0, 0.05);
    EXPECT_NEAR((b - b0) * ERFA_DR2D * 3600, 0, 0.05);
    // That direction is the origin of galactic longitude and latitude, to within an arcsecond.
    EXPECT_NEAR(std::remainder(l, 2 * ERFA_DPI) * ERFA_DR2D * 3600, 0, 1);
    EXPECT_NEAR(b * ERFA_DR2D * 3600, 0, 1);
    // The frame is a rotation.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(dot(frame.column(i), frame.column(j)), i == j ? 1 : 0, 1e-12);
}

// Of the nine non-blank lines, three hold exactly two finite numbers, with first values 10, 5 and
// 40. The other six are dropped: a word, a lone number, "2.6nane+00", an infinity, a third token
// and a hex value. The blank line is neither kept nor counted.
TEST(RefAngles, OnlyLinesOfTwoNumbersCount) {
    text_stream file("1.0e+01 2.0e-01\nnot a line\n2.0e+01\n5.0e+00 4.0e-01\n\n4.0e+01 5.0e-02\n"
                     "2.6nane+00\ninf 1.0e-01\n3.0e+01 1.0e-01 rad\n3.0e+01 0x1\n");
    deflection_table table;
    const dropped_records dropped = read_ref_angles(file.get(), table, "ref.dat");
    ASSERT_EQ(table.rows.size(), size_t(3));
    EXPECT_EQ(dropped.dropped, 6);
    EXPECT_EQ(dropped.first, "line 2, \"not a line\", is no pair of numbers");
    // min_x and max_x span the kept first numbers, 5 and 40, whatever their order in the file.
    EXPECT_EQ(table.min_x, 5);
    EXPECT_EQ(table.max_x, 40);
}

// Lines keep their place in the file past blank ones, and a table whose last line has no line end is
// said to be cut short.
TEST(RefAngles, LinesAreNamedByTheirPlaceAndACutEndIsSaid) {
    const struct row {
        const char* text;
        const char* first;
        const char* said;
    } rows[] = {
        {"1 2\n\n\n\nbad\n3 4\n", "line 5, \"bad\", is no pair of numbers", ""},
        {"1 2\n3 4", "",
         "ref.dat: ends inside a line (its last line has no line end): it may be cut short\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        text_stream file(r.text);
        deflection_table table;
        testing::internal::CaptureStderr();
        const dropped_records dropped = read_ref_angles(file.get(), table, "ref.dat");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), r.said);
        EXPECT_EQ(dropped.first, r.first);
        // Both rows keep two pairs. The first keeps them despite its bad line, the second despite
        // its unterminated end, whose last line is still read.
        EXPECT_EQ(table.rows.size(), size_t(2));
    }
}

}  // namespace

namespace {

TEST(SStars, CrlfLinesLoadLikeLf) {
    // A \r before each \n is taken as part of the line end, so the second record's 9000 still
    // parses as its temperature.
    text_stream file("S1 : 0.1, 0.5, 0, 0, 0, 0, 10, K, -1\r\nS2 : 0.1, 0.5, 0, 0, 0, 0, 10, B, 9000\r\n");
    S_star s;
    bool ok = false;
    ASSERT_EQ(read_s_star_record(file.get(), s, ok), 1);
    EXPECT_TRUE(ok);
    ASSERT_EQ(read_s_star_record(file.get(), s, ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.color_class, temperature_class(star_color_table, 9000));
}

}  // namespace
