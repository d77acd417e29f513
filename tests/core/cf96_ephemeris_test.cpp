/*
 * Checks the CF96 reader and evaluator against one synthetic body. make_file turns a
 * synthetic_file into bytes, read_bytes passes them to cf96_ephemeris::read through a temporary
 * FILE, and closed_form sums the same series by hand so evaluated positions can be compared with
 * it. Each rejection test first loads a good file into the same object, then checks that the
 * failed read leaves loaded false and bodies empty. The dump test uses the shared cf96 object and
 * resets it at the end, so later tests see it empty.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/cf96_ephemeris.h"

namespace {

// A synthetic body: blocks of 100 days from T0, per coordinate a quadratic in x plus one Poisson
// term for each of the powers 0 and 1, with frequencies F0 and F1.
constexpr double T0 = 2451495, DT = 100, F0 = 0.3, F1 = 0.05;

// Coefficient i of the quadratic for coordinate c, with the linear term negated. For block 0 and c
// 0 the values are 1e10, -5e9 and 3.333e9. Every value depends on block and c, so reading the
// wrong block or coordinate shows up.
double polynomial_coefficient(int block, int c, int i) {
    return 1e10 * (1 + block + 0.5 * c) / (1 + i) * (i == 1 ? -1 : 1);
}
// The cosine amplitude grows with k, and the sine amplitude falls with k, so the two Poisson
// powers cannot be swapped unnoticed. Example: block 1, c 0, k 1 gives 1e8 * 1 * 2 = 2e8.
double cosine_amplitude(int block, int c, int k) {
    return 1e8 * (2 + c - block) * (k + 1);
}
double sine_amplitude(int block, int c, int k) {
    return 1e8 * (0.5 + block + c) / (k + 1);
}

// The series written out for a JD in block k with time argument x.
vector3<double> closed_form(double jd, int blocks) {
    // The block is the whole number of DT steps since T0, clamped to the ends. T0 - 30 truncates
    // to 0 and T0 + 260 gives 2, clamped to block 1, so dates outside the span extrapolate the end
    // blocks.
    int k = int((jd - T0) / DT);
    k = std::clamp(k, 0, blocks - 1);
    // x maps the block onto [-1, 1], and tau is the offset in days from the block's middle. At T0
    // + 25, x = -0.5 and tau = -25. The polynomial uses x and the trigonometric arguments use tau.
    const double x = 2 * (jd - (T0 + k * DT)) / DT - 1, tau = x * DT / 2;
    double v[3];
    for (int c = 0; c < 3; ++c) {
        v[c] = polynomial_coefficient(k, c, 0) + polynomial_coefficient(k, c, 1) * x +
               polynomial_coefficient(k, c, 2) * x * x;
        v[c] += cosine_amplitude(k, c, 0) * std::cos(F0 * tau) + sine_amplitude(k, c, 0) * std::sin(F0 * tau);
        // The power-1 group is the F1 pair multiplied by x.
        v[c] += x * (cosine_amplitude(k, c, 1) * std::cos(F1 * tau) +
                     sine_amplitude(k, c, 1) * std::sin(F1 * tau));
    }
    // Applies the same 1e-10 scale as the reader, which the constant-series test shows by reading
    // 1e10 as 1.
    return vector3<double>{v[0], v[1], v[2]} * 1e-10;
}

// The fields a hostile file may change; the data that follows them stays that of the good file.
struct synthetic_file {
    std::string magic = "CF96";
    int32_t body_count = 1;
    double dt = DT;
    int32_t n = 1;
    // Only this header value changes; make_file always writes two blocks of data whatever
    // block_count says.
    int32_t block_count = 2;
    // One frequency count per power, for powers 0 and 1, written straight after the block count.
    std::vector<int32_t> counts = {1, 1};
    int32_t y_p = 3;          // polynomial size written for y
    int32_t q = 2;            // power groups written for every coordinate
    int32_t group_count = 1;  // frequency count written in the first group
    double coefficient = 1e10;
    double frequency = F0;  // of power 0
};

// Appends values in the machine's native byte order and width: 4 bytes for int32 and 8 bytes for
// double.
struct byte_writer {
    std::string bytes;
    void raw(const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); }
    void i32(int32_t v) { raw(&v, sizeof v); }
    void f64(double v) { raw(&v, sizeof v); }
};

// Layout: magic, body count, T0, dt, n, a fixed 3, block count, the frequency counts, the
// frequencies F0 and F1, then for each block and coordinate a polynomial size, three coefficients,
// a group count and, per group, a frequency count with a cosine and a sine amplitude.
std::string make_file(const synthetic_file& f) {
    byte_writer w;
    // Exactly four bytes of magic are written.
    w.raw(f.magic.data(), 4);
    w.i32(f.body_count);
    w.f64(T0);
    w.f64(f.dt);
    w.i32(f.n);
    w.i32(3);
    w.i32(f.block_count);
    for (int32_t count : f.counts) w.i32(count);
    w.f64(f.frequency);
    w.f64(F1);
    for (int block = 0; block < 2; ++block)
        for (int c = 0; c < 3; ++c) {
            // Three coefficients follow whatever size y declares, so any y_p other than 3
            // disagrees with the data after it.
            w.i32(c == 1 ? f.y_p : 3);
            for (int i = 0; i < 3; ++i)
                w.f64(block == 0 && c == 0 && i == 0 ? f.coefficient : polynomial_coefficient(block, c, i));
            w.i32(f.q);
            for (int k = 0; k < 2; ++k) {
                // Only the first group's frequency count is adjustable; the second is always 1.
                w.i32(k == 0 ? f.group_count : 1);
                w.f64(cosine_amplitude(block, c, k));
                w.f64(sine_amplitude(block, c, k));
            }
        }
    return w.bytes;
}

// Reads bytes through a real file, as the loader does.
int read_bytes(cf96_ephemeris& e, const std::string& bytes) {
    // The rewind puts the read position back at the start, and the byte count is passed alongside
    // the FILE.
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    const int result = e.read(f, int64_t(bytes.size()));
    std::fclose(f);
    return result;
}

int read_file(cf96_ephemeris& e, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole fixture into memory, then takes the same path as the synthetic bytes.
    return read_bytes(e, std::string(std::istreambuf_iterator<char>(in), {}));
}

synthetic_file good_file() {
    synthetic_file f;
    // Sets the adjustable coefficient to its series value, so the good file matches closed_form
    // exactly.
    f.coefficient = polynomial_coefficient(0, 0, 0);
    return f;
}

TEST(CF96, PositionIsTheSeriesInsideAndOutsideTheSpan) {
    cf96_ephemeris e;
    ASSERT_EQ(read_bytes(e, make_file(good_file())), 1);
    ASSERT_TRUE(e.loaded);
    ASSERT_EQ(e.bodies.size(), 1u);
    EXPECT_EQ(e.bodies[0].two_m_minus_1, 5);
    // just_below and T0 + DT sit on either side of the boundary, so block 0 must serve the first
    // and block 1 the second. T0 - 30 and T0 + 260 check extrapolation beyond both ends.
    const double just_below = std::nextafter(T0 + DT, 0.0);
    for (double jd :
         {T0, T0 + 0.3, T0 + 61.7, just_below, T0 + DT, T0 + 150, T0 + 2 * DT, T0 - 30, T0 + 260}) {
        const vector3<double> expected = closed_form(jd, 2), p = ephemeris_body_position(e, 0, jd);
        // The relative tolerance of 1e-13 leaves room only for rounding in the sums.
        EXPECT_LT((p - expected).norm(), 1e-13 * expected.norm()) << jd;
    }
}

TEST(CF96, VelocityIsTheDerivativeOfThePosition) {
    cf96_ephemeris e;
    ASSERT_EQ(read_bytes(e, make_file(good_file())), 1);
    // T0 - 20 and T0 + 230 are outside the span, so the velocity must follow the clamped end
    // blocks as the position does.
    for (double jd : {T0 + 5, T0 + 50, T0 + 120.5, T0 - 20, T0 + 230}) {
        const double after = jd + 1e-3, before = jd - 1e-3;  // the difference of the rounded times is exact
        const vector3<double> fd =
            (ephemeris_body_position(e, 0, after) - ephemeris_body_position(e, 0, before)) / (after - before);
        const vector3<double> v = ephemeris_body_velocity(e, 0, jd);
        // The central difference with a step of 1e-3 days agrees with the analytic velocity to
        // 1e-7 relative.
        EXPECT_LT((v - fd).norm(), 1e-7 * v.norm()) << jd;
    }
}

TEST(CF96, ConstantSeriesAndAbsentBodies) {
    byte_writer w;
    w.raw("CF96", 4);
    w.i32(1);
    w.f64(T0);
    w.f64(DT);
    // A header with n 0, a 0 in place of the fixed 3, one block and no frequencies; each
    // coordinate then has one coefficient of 1e10 and one group with no frequencies.
    w.i32(0);
    w.i32(0);
    w.i32(1);
    w.i32(0);  // no frequencies
    for (int c = 0; c < 3; ++c) {
        w.i32(1);
        w.f64(1e10);
        w.i32(1);
        w.i32(0);
    }
    cf96_ephemeris e;
    ASSERT_EQ(read_bytes(e, w.bytes), 1);
    // The constant 1e10 scales to 1 at any date, even 1e5 days outside the span, and its velocity
    // is exactly zero.
    EXPECT_EQ(ephemeris_body_position(e, 0, T0 + 1e5), (vector3<double>{1, 1, 1}));
    EXPECT_EQ(ephemeris_body_velocity(e, 0, T0 - 1e5), (vector3<double>{}));
    // Indices below zero or past the single body give zero vectors rather than failing.
    for (int i : {-1, 1, 9}) {
        EXPECT_EQ(ephemeris_body_position(e, i, T0), (vector3<double>{}));
        EXPECT_EQ(ephemeris_body_velocity(e, i, T0), (vector3<double>{}));
    }
    // Clearing loaded alone makes evaluation return zeros, even though bodies is still filled.
    e.loaded = false;
    EXPECT_EQ(ephemeris_body_position(e, 0, T0), (vector3<double>{}));
}

TEST(CF96, WrongMagicEmptiesTheBodiesLoadedBefore) {
    cf96_ephemeris e;
    ASSERT_EQ(read_bytes(e, make_file(good_file())), 1);
    synthetic_file wrong = good_file();
    wrong.magic = "CF95";
    // The failed read also discards the good load made before it.
    EXPECT_EQ(read_bytes(e, make_file(wrong)), 0);
    EXPECT_FALSE(e.loaded);
    EXPECT_TRUE(e.bodies.empty());
}

TEST(CF96, EveryTruncationIsRejected) {
    const std::string bytes = make_file(good_file());
    // Every prefix from empty to one byte short of the full file must be refused and must clear
    // the earlier load.
    for (size_t size = 0; size < bytes.size(); ++size) {
        cf96_ephemeris e;
        ASSERT_EQ(read_bytes(e, make_file(good_file())), 1);
        EXPECT_EQ(read_bytes(e, bytes.substr(0, size)), 0) << size;
        EXPECT_FALSE(e.loaded);
        EXPECT_TRUE(e.bodies.empty());
    }
}

TEST(CF96, HostileCountsAndValuesAreRejected) {
    struct Case {
        const char* name;
        void (*change)(synthetic_file&);
    } cases[] = {
        {"negative body count", [](synthetic_file& f) { f.body_count = -1; }},
        {"huge body count", [](synthetic_file& f) { f.body_count = 1000000000; }},
        {"zero dt", [](synthetic_file& f) { f.dt = 0; }},
        {"negative dt", [](synthetic_file& f) { f.dt = -100; }},
        {"nan dt", [](synthetic_file& f) { f.dt = std::numeric_limits<double>::quiet_NaN(); }},
        {"subnormal dt", [](synthetic_file& f) { f.dt = 9.7e-309; }},
        // Finite values whose series overflow inside the span: the fuzzer's angle f * tau, and sums.
        {"huge frequency", [](synthetic_file& f) { f.frequency = 3.6e307; }},
        {"overflowing coefficient", [](synthetic_file& f) { f.coefficient = 1.7e308; }},
        {"negative power", [](synthetic_file& f) { f.n = -1; }},
        {"huge power", [](synthetic_file& f) { f.n = 2147483647; }},
        {"no block", [](synthetic_file& f) { f.block_count = 0; }},
        {"negative blocks", [](synthetic_file& f) { f.block_count = -2; }},
        {"huge block count", [](synthetic_file& f) { f.block_count = 2147483647; }},
        {"negative frequency count",
         [](synthetic_file& f) {
             // A count of -1 for power 0.
             f.counts = {-1, 1};
         }},
        {"huge frequency count",
         [](synthetic_file& f) {
             // A count for power 1 far beyond the bytes present.
             f.counts = {1, 500000000};
         }},
        {"y polynomial differs", [](synthetic_file& f) { f.y_p = 2; }},
        {"huge polynomial", [](synthetic_file& f) { f.y_p = 400000000; }},
        {"more groups than powers", [](synthetic_file& f) { f.q = 3; }},
        {"negative groups", [](synthetic_file& f) { f.q = -1; }},
        {"group count differs", [](synthetic_file& f) { f.group_count = 2; }},
        {"coefficient not a number",
         [](synthetic_file& f) { f.coefficient = std::numeric_limits<double>::infinity(); }},
    };
    // Each case changes one field of a good file; the object is loaded first so that clearing is
    // checked too.
    for (const Case& c : cases) {
        synthetic_file f = good_file();
        c.change(f);
        cf96_ephemeris e;
        ASSERT_EQ(read_bytes(e, make_file(good_file())), 1);
        EXPECT_EQ(read_bytes(e, make_file(f)), 0) << c.name;
        EXPECT_FALSE(e.loaded) << c.name;
        EXPECT_TRUE(e.bodies.empty()) << c.name;
    }
}

// Files the fuzzer made, whose positions or velocities were NaN: a body with a subnormal block
// length, and one with a frequency near the largest double. Refused whole, so the mean elements serve.
TEST(CF96, FuzzerFilesWithOverflowingSeriesAreRefused) {
    for (const char* name : {"cf96_subnormal_dt.dat", "cf96_huge_frequency.dat"}) {
        cf96_ephemeris e;
        // KVL_FIXTURES_DIR names the fixtures directory; these files are read as stored.
        EXPECT_EQ(read_file(e, std::string(KVL_FIXTURES_DIR) + "/core/" + name), 0) << name;
        EXPECT_FALSE(e.loaded) << name;
        EXPECT_TRUE(e.bodies.empty()) << name;
    }
}

TEST(CF96, DumpsThroughAFile) {
    const std::string dir = ::testing::TempDir();
    // The dump reads the shared cf96 object, so it is loaded directly here.
    ASSERT_EQ(read_bytes(cf96, make_file(good_file())), 1);

    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // dump_cf96_test writes CF96_test.txt into the working directory, so the test moves to a
    // temporary directory and returns afterwards.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    dump_cf96_test(T0 + 10);
    std::ifstream dump("CF96_test.txt");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(dump, line)) lines.push_back(line);
    std::remove("CF96_test.txt");
    ASSERT_EQ(chdir(previous), 0);
    // Empties the shared object so later tests do not inherit a loaded ephemeris.
    cf96 = {};

    // Label 0 is followed by the closed-form position at T0 + 10 printed to 12 decimals. Label 1
    // is followed by zeros, as for an index past the one body.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[0], "0");
    const vector3<double> p = closed_form(T0 + 10, 2);
    char expected[200];
    std::snprintf(expected, sizeof expected, "%.12f %.12f %.12f", p.x, p.y, p.z);
    EXPECT_EQ(lines[1], expected);
    EXPECT_EQ(lines[4], "1");
    EXPECT_EQ(lines[5], "0.000000000000 0.000000000000 0.000000000000");
}

}  // namespace
