/*
 * Tests the galaxy model: lookup constants and tables, the map coordinate transform and its
 * off-map defaults, ray marching, dust depth against a fine numerical integral, and thread-pool
 * marching against serial marching. It also tests the binary model reader on good and damaged
 * files. The fixture builds the bulge and dust tables first because the lookups read them.
 */
#include "deepsky/galaxy_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/approx_exp.h"
#include "formats/settings.h"
#include "platform/thread_pool.h"

namespace {

class GalaxyModel : public ::testing::Test {
  protected:
    void SetUp() override {
        init_bulge_profile_table();
        init_dust_transmittance_tables();
        global_settings.performance.galaxy_ray_step_length = 40;
    }
};

TEST_F(GalaxyModel, constants_and_tables) {
    // The bulge table's entry 0 is infinite. Its index reaches 0 at radius 4.4, reaches 2999 at
    // 13499 and stays clamped at 2999 above that.
    EXPECT_NEAR(bulge_normalisation(), 3.1392, 1e-3);
    EXPECT_TRUE(std::isinf(bulge_profile_table[0]));
    EXPECT_EQ(bulge_table_index(4.4), 0);
    EXPECT_EQ(bulge_table_index(13499), 2999);
    EXPECT_EQ(bulge_table_index(1e9), 2999);
    const vector2<double> sun = galaxy_map_position(-8000, 0), centre = galaxy_map_position(0, 0);
    // Map columns and rows are an affine image of model x, y. The Sun at x = -8000 lands at (118,
    // 227.5) and the centre at column 256.5.
    EXPECT_NEAR(sun.x, 118, 1e-9);
    EXPECT_NEAR(sun.y, 227.5, 1e-9);
    EXPECT_NEAR(centre.x, 256.5, 1e-12);
    // The approximation gives 0.36811 at 1, within 1e-3 of e^-1 = 0.36788.
    EXPECT_NEAR(approx_exp_neg(1), 0.36811, 1e-5);
    EXPECT_NEAR(approx_exp_neg(1), std::exp(-1.0), 1e-3);
    // Rows are indexed by 100 * tau, as in march_cases, so row 100 is depth 1. Channel 2 there
    // transmits exp(-1.78).
    EXPECT_FLOAT_EQ(dust_transmittance_table[100][2], std::exp(-1.78f));
}

TEST_F(GalaxyModel, map_edges) {
    // Find model points at column 512 and at column 0 exactly along the map's column axis.
    const vector2<double> origin = galaxy_map_position(0, 0), step = galaxy_map_position(1, 0) - origin;
    const vector2<double> across = galaxy_map_position(0, 1) - origin;
    // Solve x * step + y * across = target - origin.
    auto model_point = [&](double column, double row) {
        // Inverts the affine map by Cramer's rule on the step and across vectors, so the points
        // land exactly on the chosen columns.
        const double det = step.x * across.y - step.y * across.x;
        const double cx = column - origin.x, cy = row - origin.y;
        return vector2<double>{(cx * across.y - cy * across.x) / det, (step.x * cy - step.y * cx) / det};
    };
    float e = 0, k = 0;
    const vector2<double> off = model_point(512.0001, 100);
    galaxy_map_factors(off.x, off.y, e, k);
    // Just past column 512 lies off the map, which gives the defaults 0.3 and 0.004.
    EXPECT_FLOAT_EQ(e, 0.3f);
    EXPECT_FLOAT_EQ(k, 0.004f);
    const vector2<double> on = model_point(0.0001, 100);
    galaxy_map_factors(on.x, on.y, e, k);
    EXPECT_FLOAT_EQ(e, 0.0f);  // on the map, nothing loaded
}

TEST_F(GalaxyModel, march_cases) {
    const galaxy_ray_result away = march_galaxy_ray({40000, 0, 0}, {1, 0, 0}, 40);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(away.emission[c], 0);
        EXPECT_EQ(away.transmittance[c], 1);
    }
    // Through the dense centre: the depth stops soon after passing 4 and the emission saturates.
    const galaxy_ray_result centre = march_galaxy_ray({-8000, 0, 0}, {1, 0, 0}, 40);
    // Marching stops once the depth passes 4, so the depth overshoots by less than 0.5.
    EXPECT_GT(centre.tau, 4);
    EXPECT_LT(centre.tau, 4.5);
    // The transmittance row is 100 * tau, clamped at row 500.
    EXPECT_FLOAT_EQ(centre.transmittance[0],
                    dust_transmittance_table[std::min(int(100 * centre.tau), 500)][0]);
    const galaxy_ray_result up = march_galaxy_ray({-8000, 0, 0}, {0, 0, 1}, 40);
    EXPECT_LT(up.tau, 0.5);
    EXPECT_GT(up.emission[1], 0);
}

// The dust integral with the exact exponential in fine steps.
double quadrature(const vector3<float>& a, const vector3<float>& b) {
    // A midpoint rule with 200000 steps, using the exact exponential as the reference.
    const int steps = 200000;
    double tau = 0;
    const vector3<double> d{double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const double ds = d.norm() / steps;
    for (int i = 0; i < steps; ++i) {
        const double t = (i + 0.5) / steps;
        const double x = a.x + d.x * t, y = a.y + d.y * t, z = a.z + d.z * t;
        // Dust exists only inside an ellipsoid of radius 15000 flattened to 0.3 in z, a
        // half-height of 4500.
        if (x * x + y * y + (z / 0.3) * (z / 0.3) > 15000.0 * 15000) continue;
        tau += 0.004 * std::exp(-std::sqrt(x * x + y * y) / 3800 - std::abs(z) / 186) * ds;
    }
    return tau;
}

TEST_F(GalaxyModel, dust_depth_against_quadrature) {
    const struct {
        vector3<float> a, b;
    } chords[] = {
        {{-8000, 0, 0}, {-2000, 3000, 50}},
        {{-8000, 0, 0}, {8000, 0, 0}},
        {{-8000, 0, 0}, {-8000, 6000, 100}},
        {{-4000, -4000, 0}, {4000, 4000, 0}},
    };
    for (const auto& c : chords) {
        const double exact = quadrature(c.a, c.b);
        // A cap of 1e9 keeps early stopping out, so the full chords must match within 2 percent.
        EXPECT_NEAR(integrate_dust_depth(c.a, c.b, 1e9f), exact, 0.02 * exact)
            << c.b.x << " " << c.b.y << " " << c.b.z;
    }
    EXPECT_EQ(integrate_dust_depth({-30000, 0, 0}, {-20000, 0, 0}, 10), 0);
    // z = 9000 lies above the 4500 half-height, so the chord is empty. The chord on the next line
    // has zero length.
    EXPECT_EQ(integrate_dust_depth({0, 0, 9000}, {100, 0, 9000}, 10), 0);
    EXPECT_EQ(integrate_dust_depth({-100, 0, 0}, {-100, 0, 0}, 10), 0);
    // With a cap of 3 the integral stops just after passing 3, the same early stop as the march.
    const float capped = integrate_dust_depth({-8000, 0, 0}, {8000, 0, 0}, 3);
    EXPECT_GT(capped, 3);
    EXPECT_LT(capped, 3.2);
    EXPECT_EQ(calc_galactic_optical_depth({1e6f, 0, 0}, {2e6f, 0, 0}, 10), 0);
}

TEST_F(GalaxyModel, pool_equals_serial_bit_for_bit) {
    std::mt19937 random(9);
    std::normal_distribution<float> g(0, 1);
    for (int n : {5, 300}) {
        std::vector<vector3<float>> dirs(static_cast<size_t>(n), vector3<float>{});
        for (auto& d : dirs) d = vector3<float>{g(random), g(random), g(random)}.normalized();
        std::vector<float> e1(size_t(n) * 3), t1(size_t(n) * 3);
        galaxy_march_job job{dirs.data(), e1.data(), t1.data(), {-8000, 0, 20}, 40};
        // The serial march over all n directions is the reference.
        galaxy_raymarch_range(job, 0, n);
        thread_pool_work* work = create_thread_pool_work(galaxy_work_callback, galaxy_work_context());
        // The slice counts cover one slice, uneven splits, and more slices than the 5 directions.
        for (int slices : {1, 3, 17, 128}) {
            // A fill of -1 makes any direction no slice wrote show up in the byte compare.
            std::vector<float> e2(size_t(n) * 3, -1), t2(size_t(n) * 3, -1);
            job.emission = e2.data();
            job.transmittance = t2.data();
            galaxy_raymarch_threadpool(job, n, slices, work);
            EXPECT_EQ(std::memcmp(e1.data(), e2.data(), e1.size() * 4), 0) << n << " " << slices;
            EXPECT_EQ(std::memcmp(t1.data(), t2.data(), t1.size() * 4), 0) << n << " " << slices;
        }
        close_thread_pool_work(work);
        job.emission = e1.data();
    }
}

// Builds a model file in native byte order. Each of the emission and dust maps is two int32 512s
// followed by 512 x 512 floats of one value. Then four star lists follow, each an int32 count with
// count x 3 floats of 1.5.
std::vector<unsigned char> model_file(float emission, float dust, const int (&counts)[4]) {
    std::vector<unsigned char> out;
    auto put = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out.insert(out.end(), b, b + n);
    };
    for (float v : {emission, dust}) {
        const int32_t size = 512;
        put(&size, 4);
        put(&size, 4);
        const std::vector<float> map(512 * 512, v);
        put(map.data(), map.size() * 4);
    }
    for (int n : counts) {
        put(&n, 4);
        // A count beyond 100 or below 0 is written without its points.
        if (n <= 0 || n > 100) continue;
        const std::vector<float> points(size_t(n) * 3, 1.5f);
        put(points.data(), points.size() * 4);
    }
    return out;
}

bool read_bytes(const std::vector<unsigned char>& bytes) {
    // The file is rewound so the reader starts at byte 0. An empty vector gives an empty file.
    FILE* f = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    const bool ok = read_galaxy_model(f);
    std::fclose(f);
    return ok;
}

TEST_F(GalaxyModel, model_file_reads_and_rejects) {
    ASSERT_TRUE(read_bytes(model_file(1.0f, 0.5f, {0, 3, 5, 0})));
    // 1.0 maps to 255, and dust 0.5 gives 127 because 127.5 is truncated.
    EXPECT_EQ(galaxy_emission_map[1000], 255);
    EXPECT_EQ(galaxy_dust_map[1000], 127);
    EXPECT_EQ(galaxy_star_lists[2].size(), 5u);
    ASSERT_TRUE(read_bytes(model_file(NAN, 7.0f, {0, 0, 0, 0})));
    // A non-finite emission takes the default 0.3, and dust 7 is clamped to 255.
    EXPECT_EQ(galaxy_emission_map[0], uint8_t(0.3f * 255));
    EXPECT_EQ(galaxy_dust_map[0], 255);
    auto damaged = model_file(1, 1, {0, 3, 0, 0});  // the second of three points not finite
    const float bad_coordinate[] = {NAN, INFINITY, 1.5f};
    // The last 8 bytes are the counts of lists 2 and 3. The 24 bytes before them are list 1's
    // second and third points, so the NaN and infinity land in the second point, which the reader
    // drops.
    std::memcpy(&damaged[damaged.size() - 8 - 24], bad_coordinate,
                sizeof bad_coordinate);  // before two empty lists
    ASSERT_TRUE(read_bytes(damaged));
    EXPECT_EQ(galaxy_star_lists[1].size(), 2u);
    auto good = model_file(1, 1, {2, 2, 2, 2});
    auto other_size = good;
    other_size[0] = 7;  // a map of 7 rows
    // The bad files are a 7-row map, an empty file, a file cut short in the first map, one missing
    // its last count, a negative count and an oversized count.
    const std::vector<std::vector<unsigned char>> bad = {
        other_size,
        {},
        {good.begin(), good.begin() + 1000},
        {good.begin(), good.end() - 4},
        model_file(1, 1, {2, -1, 0, 0}),
        model_file(1, 1, {2, 1000000, 0, 0}),
    };
    // Each rejected file leaves the maps and lists empty, even though the previous good read had
    // filled them.
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(read_bytes(bad[i])) << i;
        EXPECT_TRUE(galaxy_emission_map.empty()) << i;
        EXPECT_TRUE(galaxy_star_lists[0].empty()) << i;
    }
}

}  // namespace
