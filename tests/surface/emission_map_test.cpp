// The second-order table: its walk along a ray on small hand-made tables, the file checks against
// hostile headers, and the table the data tool makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/scratch_directory.h"
#include "surface/atmospheric_scattering.h"
#include "surface/emission_map.h"
#include "surface/emission_map_source.h"

namespace {

using v3 = vector3<double>;

// n shells from 100 to 200, m angle columns to 90 degrees; S from f(i, chi).
template <class F>
emmap_table make_table(int n, int m, double N_e, F f) {
    emmap_table t;
    t.n = n, t.m = m, t.r_min = 100, t.r_max = 200, t.H_e = 10, t.N_e = N_e, t.chi_max = M_PI / 2;
    for (int i = 0; i < n; ++i) t.axis.push_back(100 + 100.0 * i / (n - 1));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) t.S.push_back(f(i, t.chi_max * j / (m - 1)));
    t.loaded = true;
    return t;
}

TEST(EmissionMap, ConstantSourceWithoutAttenuationIsPathLength) {
    const emmap_table t = make_table(3, 3, 0, [](int, double) { return vector3<float>{1, 2, 3}; });
    const v3 up{0, 0, 1};
    const vector3<float> c = calc_emmap_scattering(t, {0, 0, 130}, up, up);
    EXPECT_NEAR(c.x, 200 - 130, 1e-4);
    EXPECT_NEAR(c.z, 3 * (200 - 130), 1e-3);
    // Down to the ground: the walk stops at the first shell.
    const vector3<float> down = calc_emmap_scattering(t, {0, 0, 130}, {0, 0, -1}, up);
    EXPECT_NEAR(down.x, 130 - 100, 1e-4);
    // Above the table, passing beside it or leaving: nothing.
    EXPECT_EQ(calc_emmap_scattering(t, {0, 0, 300}, {1, 0, 0}, up).x, 0);
    EXPECT_EQ(calc_emmap_scattering(t, {0, 0, 300}, up, up).x, 0);
    // From above into it and out the far side: the chord through the top shell.
    const vector3<float> chord = calc_emmap_scattering(t, {-300, 0, 190}, {1, 0, 0}, up);
    EXPECT_NEAR(chord.x, 2 * std::sqrt(200.0 * 200 - 190 * 190), 1e-3);
    // Unloaded: zero.
    emmap_table empty = t;
    empty.loaded = false;
    EXPECT_EQ(calc_emmap_scattering(empty, {0, 0, 130}, up, up).x, 0);
    // Cells whose sum passes the float limit give no light rather than an infinity.
    const emmap_table huge = make_table(3, 3, 0, [](int, double) { return vector3<float>{3e38f, 1, 1}; });
    const vector3<float> overflow = calc_emmap_scattering(huge, {0, 0, 130}, up, up);
    EXPECT_EQ(overflow.x, 0);
    EXPECT_EQ(overflow.y, 0);
    // An angle range so small that every column lies past the table adds nothing.
    emmap_table narrow = t;
    narrow.chi_max = 1e-300;
    EXPECT_EQ(calc_emmap_scattering(narrow, {0, 0, 130}, {1, 0, 0}, {1, 0, 0}).x, 0);
}

TEST(EmissionMap, SourceLinearInTheZenithAngleIsInterpolated) {
    const emmap_table t = make_table(4, 5, 0, [](int, double chi) {
        return vector3<float>{float(1 + chi), 0, 0};
    });
    for (double chi : {0.1, 0.5, 1.2}) {
        const v3 sun{std::sin(chi), 0, std::cos(chi)};
        const vector3<float> c = calc_emmap_scattering(t, {0, 0, 120}, {0, 0, 1}, sun);
        // The lookup's 500 steps are the only error (largest near the zenith, where acos is steep).
        EXPECT_NEAR(c.x / 80, 1 + chi, 1.5e-2) << chi;
    }
    // Past the last column nothing is added.
    const vector3<float> beyond = calc_emmap_scattering(t, {0, 0, 120}, {0, 0, 1}, {0, 0, -1});
    EXPECT_EQ(beyond.x, 0);
    EXPECT_DOUBLE_EQ(acos_lookup(1), 0);
    EXPECT_DOUBLE_EQ(acos_lookup(-1), M_PI);
    EXPECT_DOUBLE_EQ(acos_lookup(2), 0);
}

void write_raw(const std::string& path, int32_t n, int32_t m, double h_e, long cells, long extra = 0) {
    FILE* f = std::fopen(path.c_str(), "wb");
    const int32_t counts[2] = {n, m};
    const double header[5] = {100, 200, h_e, 1e3, 1.5};
    std::fwrite(counts, 4, 2, f);
    std::fwrite(header, 8, 5, f);
    const std::vector<float> body(size_t(cells * 3 + extra), 1.0f);
    std::fwrite(body.data(), 4, body.size(), f);
    std::fclose(f);
}

TEST(EmissionMap, FilesAreCheckedBeforeUse) {
    scratch_directory dir("emmap");
    auto at = [&](const char* name) { return (dir.path() / name).string(); };
    const std::string good = at("good.dat");
    write_raw(good, 3, 4, 10, 12);
    emmap_table t;
    ASSERT_TRUE(read_emmap(good, t));
    EXPECT_TRUE(t.loaded);
    EXPECT_DOUBLE_EQ(t.axis[1], 150);
    EXPECT_EQ(t.S.size(), 12u);
    struct row {
        const char* name;
        int32_t n, m;
        double h_e;
        long cells, extra;
    } rows[] = {
        {"one shell", 1, 4, 10, 4, 0},
        {"one angle", 3, 1, 10, 3, 0},
        {"negative", -3, 4, 10, 12, 0},
        {"huge", 1 << 30, 1 << 30, 10, 12, 0},
        {"short", 3, 4, 10, 11, 0},
        {"long", 3, 4, 10, 12, 1},
        {"NaN header", 3, 4, std::nan(""), 12, 0},
        {"zero scale height", 3, 4, 0, 12, 0},
    };
    for (const row& r : rows) {
        const std::string path = at("bad.dat");
        write_raw(path, r.n, r.m, r.h_e, r.cells, r.extra);
        emmap_table bad;
        EXPECT_FALSE(read_emmap(path, bad)) << r.name;
        EXPECT_FALSE(bad.loaded) << r.name;
    }
    for (float cell : {std::nanf(""), INFINITY, -1e-9f, 2.0f}) {
        emmap_table with_cell = make_table(3, 3, 5, [](int, double) { return vector3<float>{1, 1, 1}; });
        with_cell.S[4].y = cell;
        ASSERT_TRUE(write_emmap(at("cell.dat"), with_cell));
        emmap_table bad;
        EXPECT_FALSE(read_emmap(at("cell.dat"), bad)) << cell;
    }
    EXPECT_FALSE(read_emmap(at("missing.dat"), t));
    EXPECT_FALSE(t.loaded);
    // What the tool writes reads back whole.
    const emmap_table made = make_table(3, 3, 5, [](int i, double chi) {
        return vector3<float>{float(i) / 4, float(chi) / 4, 1};
    });
    ASSERT_TRUE(write_emmap(at("made.dat"), made));
    ASSERT_TRUE(read_emmap(at("made.dat"), t));
    EXPECT_EQ(t.S[7].x, made.S[7].x);
    EXPECT_EQ(t.N_e, 5);
}

double blue_to_red(const emmap_table& t, int shell, int column) {
    const vector3<float>& s = t.S[size_t(shell * t.m + column)];
    return double(s.z) / s.x;
}

// Light scattered twice goes as lambda^-8 only in thin air. Up high in the real air it has come from
// below, where the blue is spent on the long paths near the limb, so the ratio settles between the
// single- and double-scattering ones; shell to shell it changes slowly (an uneven sampling of the
// limb's directions showed as jumps of half its value).
TEST(EmissionMap, GeneratedTableScattersTwice) {
    const double once = scatter_sigma[2] / scatter_sigma[0], twice = once * once;
    emmap_grid g;
    g.shells = 8, g.angles = 3, g.polar_steps = 8, g.azimuth_steps = 8, g.samples = 32, g.chi_max_deg = 90;
    emmap_grid thin = g;
    thin.density = g.density * 1e-4;
    const emmap_table t = build_emmap_table(6378136.6, g), t_thin = build_emmap_table(6378136.6, thin);
    for (const auto& s : t.S) {
        EXPECT_GT(s.x, 0);
        EXPECT_GT(s.z, 0);
    }
    for (int i = 0; i < t.n; ++i) {
        if (i > 0) {
            EXPECT_LT(t.S[size_t(i * t.m)].z, t.S[size_t((i - 1) * t.m)].z) << i;
        }
        for (int j = 0; j < t.m; ++j)
            EXPECT_NEAR(blue_to_red(t_thin, i, j), twice, 0.01 * twice) << i << " " << j;
        for (int j : {0, 1}) {  // the Sun at the zenith and at 45 degrees
            EXPECT_GT(blue_to_red(t, i, j), 1.5 * once) << i << " " << j;
            EXPECT_LT(blue_to_red(t, i, j), twice) << i << " " << j;
            if (i > 2) {
                EXPECT_NEAR(blue_to_red(t, i, j), blue_to_red(t, i - 1, j), 0.1 * blue_to_red(t, i, j)) << i;
            }
        }
    }
}

}  // namespace
