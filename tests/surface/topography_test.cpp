// Heights and texture coordinates of spheres written by tools/make_topo.py, and the rejection of
// damaged copies of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "solar/earth_detail_textures.h"
#include "surface/topography.h"

namespace {

std::string fixture(const char* name) {
    return std::string(KVL_FIXTURES_DIR) + "/surface/" + name;
}

std::vector<char> bytes_of(const char* name) {
    std::ifstream in(fixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool load_bytes(TopoSphere& sphere, const std::vector<char>& bytes) {
    FILE* f = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    const bool ok = load_topo_sphere(sphere, f);
    std::fclose(f);
    return ok;
}

template <class T>
void put(std::vector<char>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The fixture's ramp: lon + 2 lat metres, exact at every sample and bilinear between them.
TEST(Topography, HeightsOfTheRamp) {
    TopoSphere sphere;
    ASSERT_TRUE(load_topo_sphere(sphere, fixture("ramp.dat")));
    ASSERT_EQ(sphere.nx, 2);
    ASSERT_EQ(sphere.patches[0].last_level, 1);
    struct row {
        float lon, lat;
        int height;
    } rows[] = {
        {-135, 67.5f, 0},      // a grid point
        {-157.5f, 78.75f, 0},  // a cell centre
        {-90, 45, 0},         {45, -22.5f, 0},
        {-45, 0, -45},    // the last row of a northern patch is the southern patches' first
        {-180, 90, 0},    // latitude 90: the first row
        {45, -90, -135},  // latitude -90: the last row
        {200, 10, -140},  // 200 is -160
        {180, 0, -180},   // 180 is -180
        {-190, 0, 170},   // below -180 wraps
        {-100, 30, -40},
    };
    // Off the grid the float interpolation may truncate one metre short.
    for (const row& r : rows)
        EXPECT_NEAR(sphere.height_at(r.lon, r.lat), r.height, 1) << r.lon << " " << r.lat;
    // The patch's own last column and row read the border samples.
    EXPECT_EQ(topo_patch_height_at(sphere.patches[0], 0, 0), 0);
    EXPECT_NEAR(topo_patch_height_at(sphere.patches[0], -0.00001f, 45), 90, 1);
    EXPECT_EQ(topo_patch_height_at(sphere.patches[0], 30, 45), 0);  // outside
    EXPECT_EQ(TopoSphere{}.height_at(10, 10), 0);
}

// A scale that takes heights past the step range gives the range's ends.
TEST(Topography, HeightsPastTheStepRangeAreClamped) {
    std::vector<char> bytes = bytes_of("ramp.dat");
    put(bytes, 0, 1e30f);
    TopoSphere sphere;
    ASSERT_TRUE(load_bytes(sphere, bytes));
    EXPECT_EQ(sphere.height_at(-190, 0), INT16_MAX);
    EXPECT_EQ(sphere.height_at(180, 0), INT16_MIN);
    EXPECT_EQ(sphere.height_at(-135, 67.5f), 0);
}

TEST(Topography, TextureUStartsAtMinus180) {
    TopoSphere sphere;
    ASSERT_TRUE(load_topo_sphere(sphere, fixture("strips.dat")));
    ASSERT_EQ(sphere.nx, 36);
    const PatchGrid& first = *sphere.patches[0].levels[0];
    EXPECT_NEAR(first.tu0, 0, 1e-6);
    EXPECT_NEAR(first.tu1, 1.0 / 36, 1e-6);
    const PatchGrid& last = *sphere.patches[35].levels[0];
    EXPECT_NEAR(last.tu1, 1, 1e-6);
    EXPECT_NEAR(first.tv0, 1, 1e-6);
    EXPECT_NEAR(first.tv1, 0, 1e-6);
    EXPECT_EQ(sphere.lon_offset, 180);
}

TEST(Topography, EveryPrefixOfAValidFileIsRejected) {
    const std::vector<char> whole = bytes_of("ramp.dat");
    TopoSphere sphere;
    ASSERT_TRUE(load_bytes(sphere, whole));
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::vector<char> part(whole.begin(), whole.begin() + long(n));
        EXPECT_FALSE(load_bytes(sphere, part)) << n;
        EXPECT_TRUE(sphere.patches.empty());
    }
}

TEST(Topography, BrokenHeadersAndCountsAreRejected) {
    const std::vector<char> whole = bytes_of("ramp.dat");
    // Offsets: header 0..15; first patch: bounds 16, last_level 32, level 0 at 36 (reserved, nx 40, ny 44).
    struct edit {
        const char* what;
        size_t offset;
        int32_t value;
    } edits[] = {
        {"last_level 10", 32, 10},    {"last_level -1", 32, -1},
        {"257 cells", 40, 257},       {"zero cells", 44, 0},
        {"negative cells", 40, -3},   {"zero patches", 8, 0},
        {"negative patches", 12, -1}, {"overflowing patches", 8, 0x7fffffff},
    };
    for (const edit& e : edits) {
        std::vector<char> bytes = whole;
        put(bytes, e.offset, e.value);
        TopoSphere sphere;
        EXPECT_FALSE(load_bytes(sphere, bytes)) << e.what;
    }
    for (size_t offset : {0u, 4u, 16u, 20u, 24u, 28u}) {
        for (float value : {std::nanf(""), INFINITY}) {
            std::vector<char> bytes = whole;
            put(bytes, offset, value);
            TopoSphere sphere;
            EXPECT_FALSE(load_bytes(sphere, bytes)) << value << " at " << offset;
        }
    }
    // Patch bounds are angles; two far past a full turn overflow the patch centre.
    for (size_t offset : {16u, 20u, 24u, 28u}) {
        std::vector<char> bytes = whole;
        put(bytes, offset, 3e38f);
        TopoSphere sphere;
        EXPECT_FALSE(load_bytes(sphere, bytes)) << "3e38 at " << offset;
    }
    TopoSphere sphere;
    EXPECT_FALSE(load_topo_sphere(sphere, fixture("missing.dat")));
}

TEST(Topography, TableAndReliefFactor) {
    auto sphere = std::make_unique<TopoSphere>();
    ASSERT_TRUE(load_topo_sphere(*sphere, fixture("ramp.dat")));
    TopoSphere* kept = sphere.get();
    add_topo_sphere("PLNT_TEST", std::move(sphere));
    EXPECT_EQ(find_topo_sphere("PLNT_TEST"), kept);
    EXPECT_EQ(find_topo_sphere("PLNT_NONE"), nullptr);
    set_topography_relief(20);
    EXPECT_EQ(kept->height_factor.load(), 20);
    // Heights stay real metres whatever the exaggeration.
    EXPECT_EQ(topography_height_at(kept, -100, 30), -40);
    EXPECT_EQ(topography_height_at(nullptr, -100, 30), 0);
    remove_topo_sphere("PLNT_TEST");
}

// The Earth's grid (180 by 90 patches) takes its base texture, and each detail image lies over its
// window's patches on their levels from 4 up; a missing image leaves its window alone.
TEST(Topography, EarthDetailImagesLieOverTheirWindowsFromLevelFourUp) {
    TopoSphere earth;
    earth.nx = 180;
    earth.ny = 90;
    earth.patches.resize(size_t(earth.nx * earth.ny));
    const auto patch = [&](int row, int column) -> TopoPatch& {
        return earth.patches[size_t(row * earth.nx + column)];
    };
    const struct {
        int row, column;
        unsigned texture;
        int window, window_row, window_column;
    } rows[] = {
        {17, 148, 11, 0, 0, 0},    // Japan's first patch
        {38, 169, 11, 0, 21, 21},  // and its last
        {33, 9, 0, 1, 0, 0},       // Hawaii, whose image is missing
        {60, 57, 13, 2, 9, 4},     // Chile's last patch
        {0, 0, 0, -1, 0, 0},       // outside every window
    };
    for (const auto& r : rows) {
        TopoPatch& p = patch(r.row, r.column);
        p.last_level = 5;
        for (int k = 0; k <= p.last_level; ++k) p.levels[k] = std::make_unique<PatchGrid>();
    }
    const unsigned textures[3] = {11, 0, 13};
    apply_earth_detail_textures(&earth, 7, textures);

    EXPECT_EQ(earth.texture, 7u);
    for (const auto& r : rows) {
        const TopoPatch& p = patch(r.row, r.column);
        EXPECT_EQ(p.levels[3]->texture, 0u) << "coarse levels keep the base, " << r.row << " " << r.column;
        for (int k = 4; k <= p.last_level; ++k) {
            const PatchGrid& g = *p.levels[k];
            EXPECT_EQ(g.texture, r.texture) << r.row << " " << r.column << " level " << k;
            if (r.texture == 0) continue;
            const texture_window w =
                earth_detail_patch(earth_detail_windows[size_t(r.window)], r.window_row, r.window_column);
            EXPECT_EQ(g.tu0, w.u_left);
            EXPECT_EQ(g.tv0, w.v_top);
            EXPECT_EQ(g.tu1, w.u_right);
            EXPECT_EQ(g.tv1, w.v_bottom);
        }
    }
    apply_earth_detail_textures(nullptr, 7, textures);  // no grid: nothing to lay them on
}

}  // namespace
