// The distant-galaxy and quasar catalogues: the colour classes, the block grids and octrees built
// over generated clouds, hostile files, and the brightness and thinning by view scale.
#include "deepsky/point_clouds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>

#include "deepsky/point_cloud_drawing.h"

namespace {

// Four floats: ra and dec in degrees, the distance, and the colour value that sets the class. The
// static_assert below ties this layout to POINT_RECORD_BYTES.
struct record {
    float ra, dec, distance, c;
};

std::vector<unsigned char> bytes_of(const std::vector<record>& records) {
    std::vector<unsigned char> out(records.size() * sizeof(record));
    static_assert(sizeof(record) == POINT_RECORD_BYTES);
    // The copy is skipped when there are no records, since data() may then be null.
    if (!records.empty()) std::memcpy(out.data(), records.data(), out.size());
    return out;
}

// The bytes are read through an in-memory FILE. An empty vector gets a one-byte dummy buffer so
// the pointer passed is never null. The default rule reads galaxy colours; quasar tests pass
// qso_color_class.
std::vector<cloud_point> read_bytes(std::vector<unsigned char> bytes,
                                    int (*rule)(float) = galaxy_color_class) {
    static unsigned char none = 0;
    FILE* f = fmemopen(bytes.empty() ? &none : bytes.data(), bytes.size(), "rb");
    std::vector<cloud_point> points = read_point_records(f, rule);
    std::fclose(f);
    return points;
}

std::vector<record> random_cloud(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> ra(0, 360), sin_dec(-1, 1), dist(1e7f, 2e9f), c(-0.5f, 0.7f);
    std::vector<record> out;
    for (int i = 0; i < n; ++i)
        out.push_back({ra(rng), float(std::asin(sin_dec(rng)) * 180 / 3.141592653589793), dist(rng), c(rng)});
    return out;
}

TEST(PointClouds, ColourClasses) {
    // Galaxy colours at -0.35 or below give class 0, 0.0 gives 2, and 0.5 and above give 4, even
    // 1e30. Quasar colours at 0.1 or below give 0, 0.5 gives 1 and 1.75 gives 4.
    const std::pair<float, int> galaxies[] = {{-0.35f, 0}, {-1, 0}, {0.0f, 2}, {0.5f, 4}, {9, 4}, {1e30f, 4}};
    for (const auto& [c, k] : galaxies) EXPECT_EQ(galaxy_color_class(c), k) << c;
    const std::pair<float, int> quasars[] = {{0.1f, 0}, {-5, 0}, {1.75f, 4}, {0.5f, 1}, {-1e30f, 0}};
    for (const auto& [c, k] : quasars) EXPECT_EQ(qso_color_class(c), k) << c;
}

TEST(PointClouds, EveryPointInExactlyOneBlockOfItsClass) {
    const std::vector<cloud_point> points = read_bytes(bytes_of(random_cloud(500, 7)));
    ASSERT_EQ(points.size(), 500u);
    point_class_blocks blocks;
    point_class_octrees trees;
    const size_t largest = build_point_classes(points, blocks, trees);
    // The sets are multisets of (class, x, y, z), so a point that was dropped, placed twice or put
    // in the wrong class makes them differ.
    std::multiset<std::tuple<int, float, float, float>> placed, expected;
    size_t most = 0;
    for (int k = 0; k < POINT_CLOUD_CLASSES; ++k) {
        most = std::max(most, blocks[size_t(k)].size());
        for (const point_block& b : blocks[size_t(k)])
            for (const auto& p : b.points) placed.insert({k, p.x, p.y, p.z});
    }
    for (const cloud_point& p : points)
        expected.insert({p.color_class, p.position.x, p.position.y, p.position.z});
    EXPECT_EQ(placed, expected);
    // build_point_classes returns the block count of the class with the most blocks.
    EXPECT_EQ(largest, most);
}

TEST(PointClouds, TraversalFindsEveryBlockThatMeetsTheVolume) {
    const std::vector<cloud_point> points = read_bytes(bytes_of(random_cloud(2000, 11)));
    point_class_blocks blocks;
    point_class_octrees trees;
    build_point_classes(points, blocks, trees);
    // A box |x| < 3e8, |y| < 5e8, z > -1e8, z < 1e9 as six planes, inside where n . p + d < 0.
    cull_planes<float> planes;
    planes.set(0, {-1, 0, 0}, -3e8f);
    planes.set(1, {1, 0, 0}, -3e8f);
    planes.set(2, {0, -1, 0}, -5e8f);
    planes.set(3, {0, 1, 0}, -5e8f);
    planes.set(4, {0, 0, -1}, -1e8f);
    planes.set(5, {0, 0, 1}, -1e9f);
    auto inside = [&](const vector3<float>& p) {
        for (int i = 0; i < 6; ++i)
            if (dot(planes.normals[i], p) + planes.offsets[i] > 0) return false;
        return true;
    };
    // A block with an inside point must be listed. Extra blocks that only straddle the box are
    // allowed.
    for (int k = 0; k < POINT_CLOUD_CLASSES; ++k) {
        std::vector<int32_t> found;
        trees[size_t(k)].root->make_draw_objects_list(planes, found);
        const std::set<int32_t> seen(found.begin(), found.end());
        for (size_t j = 0; j < blocks[size_t(k)].size(); ++j)
            for (const auto& p : blocks[size_t(k)][j].points)
                if (inside(p)) {
                    EXPECT_TRUE(seen.count(int32_t(j))) << "class " << k << " block " << j;
                }
    }
}

TEST(PointClouds, SinglePointAndEmptyClasses) {
    // Colour 0.0 falls in class 2. The other classes are left empty, but each still has a tree
    // root that can be traversed.
    const std::vector<cloud_point> points = read_bytes(bytes_of({{10, 20, 1e8f, 0.0f}}));
    point_class_blocks blocks;
    point_class_octrees trees;
    EXPECT_EQ(build_point_classes(points, blocks, trees), 1u);
    ASSERT_EQ(blocks[2].size(), 1u);
    EXPECT_EQ(blocks[2][0].points.size(), 1u);
    cull_planes<float> everything;
    // With a zero normal and offset -1, each plane reads 0 · p - 1 < 0, so every point is inside.
    for (int i = 0; i < 6; ++i) everything.set(i, {0, 0, 0}, -1);
    for (int k = 0; k < POINT_CLOUD_CLASSES; ++k) {
        std::vector<int32_t> found;
        trees[size_t(k)].root->make_draw_objects_list(everything, found);
        EXPECT_EQ(found.size(), k == 2 ? 1u : 0u) << k;
    }
}

TEST(PointClouds, HostileFilesAreRefusedRecordByRecord) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<record> records = {
        {1, 2, 1e8f, 0}, {1, 2, 1e8f, nan}, {nan, 2, 1e8f, 0}, {1, 2, inf, 0}, {3, 4, 2e8f, 0.5f}};
    std::vector<unsigned char> bytes = bytes_of(records);
    EXPECT_EQ(read_bytes(bytes).size(), 2u);
    // Every prefix: whole records only, never a read past the end.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        std::vector<unsigned char> prefix(bytes.begin(), bytes.begin() + long(n));
        // Only whole 16-byte records count. For example, n = 79 holds four whole records, of which
        // only the first is good, so one point loads.
        const size_t whole = n / POINT_RECORD_BYTES;
        const size_t good = (whole >= 1) + (whole >= 5);
        EXPECT_EQ(read_bytes(prefix).size(), good) << n;
    }
    std::vector<unsigned char> tail = bytes_of({{1, 2, 1e8f, 0}});
    // An 8-byte tail, shorter than a record, is ignored.
    tail.insert(tail.end(), 8, 0x41);
    EXPECT_EQ(read_bytes(tail).size(), 1u) << "an 8-byte tail";
}

TEST(PointClouds, LoadersCountAndTheMissingFile) {
    std::vector<unsigned char> bytes = bytes_of(random_cloud(100, 3));
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    // The FILE overload returns 1 on a load and sets the global qso_count. The visible block list
    // must be reserved for at least the quasar blocks of class 0.
    EXPECT_EQ(load_sdss_qsos(f), 1);
    std::fclose(f);
    EXPECT_EQ(qso_count, 100);
    EXPECT_GE(visible_blocks.capacity(), qso_blocks[0].size());
    directory_slot nowhere;
    set_directory(nowhere, testing::TempDir() + "no_such_directory/");
    // The counts are globals left over from the load above, so the missing file has to leave them
    // at 100.
    EXPECT_EQ(load_sdss_qsos(nowhere), 0);
    EXPECT_EQ(qso_count, 100) << "a missing file changes nothing";
}

TEST(PointCloudBrightness, GalaxyRampStrideAndThinning) {
    // The galaxy ramp starts at 5e7 with alpha 0 and reaches 0.7 by 5e8. Below its start nothing
    // is drawn.
    EXPECT_FALSE(point_cloud_brightness(galaxy_cloud_ramp, 4e7, 1, 0).draw);
    EXPECT_FALSE(point_cloud_brightness(galaxy_cloud_ramp, 5e7, 1, 0).draw) << "alpha 0 at the start";
    const cloud_brightness full = point_cloud_brightness(galaxy_cloud_ramp, 5e8, 1, 0);
    EXPECT_TRUE(full.draw);
    EXPECT_EQ(full.stride, 1);
    EXPECT_NEAR(full.alpha, 0.7, 1e-6);
    // Just above the start the alpha is tiny: the stride doubles until it reaches 0.02.
    for (const double s : {5.001e7, 5.1e7, 6e7, 1e8, 3e8}) {
        const cloud_brightness b = point_cloud_brightness(galaxy_cloud_ramp, s, 1, 0);
        ASSERT_TRUE(b.draw) << s;
        EXPECT_GE(b.alpha, 0.02f) << s;
        EXPECT_LT(b.alpha, b.stride > 1 ? 0.04f : 1.0f) << s;
        // The stride stays a power of two. Doubling it doubles the alpha, so an alpha raised to at
        // least 0.02 this way ends below 0.04.
        EXPECT_EQ(b.stride & (b.stride - 1), 0) << s;
    }
    EXPECT_GT(point_cloud_brightness(galaxy_cloud_ramp, 5.1e7, 1, 0).stride, 1);
    // Beyond 3e9 the alpha falls as the inverse square.
    EXPECT_NEAR(point_cloud_brightness(galaxy_cloud_ramp, 6e9, 1, 0).alpha, 0.7 / 4, 1e-6);
    // A small point (q < 1) dims the alpha by q.
    EXPECT_NEAR(point_cloud_brightness(galaxy_cloud_ramp, 1e9, 0.5, 0).alpha, 0.35, 1e-6);
}

TEST(PointCloudBrightness, ThinningMultipliesStrideAndAlpha) {
    for (const double s : {6e7, 2e8, 1e9}) {
        const cloud_brightness plain = point_cloud_brightness(galaxy_cloud_ramp, s, 1, 0);
        const cloud_brightness thin = point_cloud_brightness(galaxy_cloud_ramp, s, 1, 3);
        // A thinning of 3 means 2³ = 8 times the stride and 8 times the alpha, with the alpha
        // capped at 1.
        EXPECT_EQ(thin.stride, plain.stride * 8) << s;
        EXPECT_NEAR(thin.alpha, std::min(1.0f, plain.alpha * 8), 1e-6) << s;
    }
}

TEST(PointCloudBrightness, QuasarRamp) {
    // The quasar ramp starts at 3e8, where nothing is drawn yet, and is full at 1.9e10. Its
    // midpoint is the geometric mean, about 2.39e9, which gives alpha 0.35.
    EXPECT_FALSE(point_cloud_brightness(qso_cloud_ramp, 2e8, 1, 0).draw);
    EXPECT_FALSE(point_cloud_brightness(qso_cloud_ramp, 3e8, 1, 0).draw);
    const double mid = std::sqrt(3e8 * 1.9e10);  // half way on the logarithmic ramp
    const cloud_brightness half = point_cloud_brightness(qso_cloud_ramp, mid, 1, 0);
    EXPECT_NEAR(half.alpha, 0.35, 1e-5);
    EXPECT_EQ(half.stride, 1);
    EXPECT_NEAR(point_cloud_brightness(qso_cloud_ramp, 1.9e10, 1, 0).alpha, 0.7, 1e-6);
    // Doubling past the ramp's end to 3.8e10 quarters the alpha.
    EXPECT_NEAR(point_cloud_brightness(qso_cloud_ramp, 3.8e10, 1, 0).alpha, 0.7 / 4, 1e-6);
}

}  // namespace

namespace {

// Files of tools/make_point_cloud.py: 200 and 50 good records, each followed by a NaN colour, an
// infinite distance and an 8-byte tail.
TEST(PointClouds, GeneratedFilesThroughTheDataDirectory) {
    directory_slot fixtures;
    set_directory(fixtures, std::string(KVL_FIXTURES_DIR) + "/deepsky/point_clouds/");
    // Of each fixture file only the good records load, which the counts check. The sum over all
    // galaxy classes' blocks must also be all 200 points.
    load_sdss_galaxies(fixtures);
    EXPECT_EQ(load_sdss_qsos(fixtures), 1);
    EXPECT_EQ(sdss_count, 200);
    EXPECT_EQ(qso_count, 50);
    size_t points = 0;
    for (const auto& blocks : sdss_blocks)
        for (const point_block& b : blocks) points += b.points.size();
    EXPECT_EQ(points, 200u);
}

}  // namespace
