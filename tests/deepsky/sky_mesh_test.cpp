// The stages of the Milky Way seen from inside: visibility weight, sample counts, the star budget,
// projection and culling through a known matrix, the border grid, the observer in the model frame and
// a sample cloud that is the same whatever ran before.
#include "deepsky/sky_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/constants.h"
#include "core/random.h"

namespace {

TEST(SkyMesh, VisibilityWeight) {
    EXPECT_EQ(sky_visibility_weight(999, 8000), 0);
    EXPECT_NEAR(sky_visibility_weight(1850, 8000), 0.5, 1e-12);
    EXPECT_EQ(sky_visibility_weight(5000, 8000), 1);
    EXPECT_EQ(sky_visibility_weight(8000, 1033), 0);
    EXPECT_GT(sky_visibility_weight(8000, 1035), 0);
    EXPECT_NEAR(sky_visibility_weight(8000, 1850), 0.5, 1e-12);
}

TEST(SkyMesh, DistantViewsUseFewerSamplesAndNoBorder) {
    // The galaxy's 15 kpc radius spans 10 degrees at 86.4 kpc. Nearer, every sample is drawn; farther,
    // the samples go with the square of the angle it spans (0.185 of them at 200 kpc), at least 1000
    // and never more than asked for.
    const struct {
        int n_max;
        double d;
        int samples;
        bool distant;
    } cases[] = {
        {7000, 30000, 7000, false}, {7000, 86000, 7000, false},    {7000, 87000, 6899, true},
        {7000, 200000, 1295, true}, {100000, 200000, 18500, true}, {7000, 1e9, 1000, true},
        {500, 200000, 500, true},
    };
    for (const auto& c : cases) {
        bool distant = !c.distant;
        EXPECT_EQ(sky_sample_count(c.n_max, c.d, distant), c.samples) << c.n_max << " at " << c.d;
        EXPECT_EQ(distant, c.distant) << c.n_max << " at " << c.d;
    }
    EXPECT_EQ(sky_border_grid_size(100, 7000, true), 0);
    EXPECT_EQ(sky_border_grid_size(6099, 7000, false), SKY_BORDER_LARGE);
    EXPECT_EQ(sky_border_grid_size(6100, 7000, false), SKY_BORDER_SMALL);
}

TEST(SkyMesh, StarBudgetHalvesWhileTheGalaxyIsSmall) {
    const sky_star_budget near = galaxy_star_budget(0.001, 8000, 5000);
    EXPECT_NEAR(near.point_size, (std::numbers::pi / 2) / 0.43633235, 1e-6);
    EXPECT_EQ(near.stars, 5000);
    EXPECT_EQ(near.fade, 1);
    // A = 0.1 gives f = 0.01, below 0.02: one halving.
    const double d = 8000 / std::sin(0.1 * 0.43633235);
    const sky_star_budget small = galaxy_star_budget(0.001, d, 5000);
    EXPECT_NEAR(small.point_size, 0.1, 1e-9);
    EXPECT_EQ(small.stars, 2500);
    EXPECT_NEAR(small.fade, 0.02, 1e-9);
    EXPECT_EQ(galaxy_star_budget(0.001, 1e12, 5000).stars, 0);
    EXPECT_EQ(galaxy_star_budget(0.001, 8000, 1).stars, 0);
}

TEST(SkyMesh, ProjectionAndCullOfAKnownMatrix) {
    // Eye at (10, 0, 0) looking along -z, one unit of the scene one GL unit, frustum +-1 at near 1.
    const double mv[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const frustum f(-1, 1, -0.5, 0.5, 1, 1000);
    const vector3<double> eye{10, 0, 0};
    const vector3<float> samples[] = {{10, 0, -5}, {12, 1, -4}, {10, 0, 5}, {20, 0, -5}, {10, 3, -5}};
    std::vector<vector2<float>> out;
    project_sky_samples(mv, eye, samples, 5, f, 100, out);
    ASSERT_EQ(out.size(), size_t(2));
    EXPECT_EQ(out[0], (vector2<float>{0, 0}));
    EXPECT_FLOAT_EQ(out[1].x, 50);
    EXPECT_FLOAT_EQ(out[1].y, 25);
    out.clear();
    append_sky_border_grid(f, 100, 9, out);
    ASSERT_EQ(out.size(), size_t(81));
    EXPECT_FLOAT_EQ(out[0].x, -102);
    EXPECT_FLOAT_EQ(out[80].y, 51);
}

TEST(SkyMesh, ObserverInTheModelFrame) {
    // A model-view that turns by 90 degrees about z, scales by 2 and moves by t: the scene point it
    // maps to the eye is eye - R^T t / 2.
    const double mv[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 4, 6, 8, 1};
    const vector3<double> eye{100, 200, 300};
    const vector3<float> o = sky_observer_in_model_frame(mv, eye);
    const vector3<double> p{100 - 6.0 / 2, 200 + 4.0 / 2, 300 - 8.0 / 2};
    const vector3<double> g = MAT_ECL_TO_GAL * p;
    EXPECT_NEAR(o.x, g.x - 8000, 1e-3);
    EXPECT_NEAR(o.y, g.y, 1e-3);
    EXPECT_NEAR(o.z, g.z, 1e-3);
    // The Sun's place.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const vector3<float> sun = sky_observer_in_model_frame(identity, {});
    EXPECT_NEAR(sun.x, -8000, 1e-3);
}

TEST(SkyMesh, TheCloudIsTheSameWhateverRanBefore) {
    std::vector<vector3<float>> first, second;
    rand_seed(7);
    generate_sky_samples(15, 1, 1, 2000, first);
    const double next = rand_uniform();
    rand_seed(7);
    EXPECT_EQ(rand_uniform(), next);  // the program-wide sequence is left where it was
    for (int i = 0; i < 17; ++i) rand_uniform();
    generate_sky_samples(15, 1, 1, 2000, second);
    ASSERT_EQ(first.size(), size_t(2000));
    EXPECT_EQ(first, second);
    int disc = 0;
    for (const auto& p : first) {
        const vector3<double> g =
            MAT_ECL_TO_GAL * vector3<double>{p.x, p.y, p.z} - vector3<double>{8000, 0, 0};
        const double r = std::hypot(g.x, g.y);
        const bool on_bulge = std::abs(r * r / (2700.0 * 2700) + g.z * g.z / (2268.0 * 2268) - 1) < 1e-3;
        const bool on_halo = std::abs(r * r / (13500.0 * 13500) + g.z * g.z / (4050.0 * 4050) - 1) < 1e-3;
        disc += !on_bulge && !on_halo;
    }
    EXPECT_NEAR(disc / 2000.0, 15.0 / 17, 0.03);
}

TEST(SkyMesh, PlanePointsAreSortedAndDuplicatesMerged) {
    std::vector<vector2<float>> points{{3, 1}, {1, 2}, {3, 1}, {2, 0}, {1, 2}, {1, 1}};
    sort_plane_points(points);
    EXPECT_EQ(points, (std::vector<vector2<float>>{{1, 1}, {1, 2}, {2, 0}, {3, 1}}));
    EXPECT_EQ(compare_plane_x({1, 5}, {2, 0}), -1);
    EXPECT_EQ(compare_plane_x({2, 5}, {2, 0}), 0);
    EXPECT_EQ(compare_plane_x({3, 5}, {2, 0}), 1);
}

}  // namespace
