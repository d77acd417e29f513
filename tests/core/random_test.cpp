/*
 * Checks the uniform generator seeded by rand_seed against a 64-bit reference, then the deviates
 * built on it. The state lives in the global random_generator, so each test reseeds first, and the
 * draw-counting tests also clear its cached normal. The first values for seeds 5 and 1234 are
 * pinned exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/random.h"

namespace {

// The same combined generator in plain 64-bit modular arithmetic, as an independent reference
// for the Schrage steps, the warm-up and the shuffle.
struct reference_generator {
    // s1 and s2 are the two congruential states, iv the 32-slot shuffle table and iy the last
    // output, which picks the next slot.
    int64_t s1, s2, iy, iv[32];

    explicit reference_generator(int64_t n) {
        // Negative seeds use their absolute value and zero becomes 1, so seeds 0 and 1, and -7 and
        // 7, give the same stream.
        int64_t s = n < 0 ? -n : n;
        if (s == 0) s = 1;
        s2 = s;
        // The first generator is stepped 40 times from the seed, and the last 32 values fill the
        // table; s2 keeps the unstepped seed.
        for (int j = 39; j >= 0; --j) {
            s = (40014 * s) % 2147483563;
            if (j < 32) iv[j] = s;
        }
        s1 = s;
        iy = iv[0];
    }
    double next() {
        // States stay below 2^31, so the products stay under 2^47 and fit plain 64-bit arithmetic.
        s1 = (40014 * s1) % 2147483563;
        s2 = (40692 * s2) % 2147483399;
        // iy is at most 2147483562, below 32 x 67108862, so j always falls in 0 to 31.
        const int64_t j = iy / 67108862;
        iy = iv[j] - s2;
        iv[j] = s1;
        // Wrapping keeps iy at 1 or more, so the output is above zero; the cap keeps it below 1.
        if (iy < 1) iy += 2147483562;
        return std::min(double(iy) * 4.656613057391769e-10, 0.99999988);
    }
};

std::vector<double> draw(int seed, int count) {
    rand_seed(seed);
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(rand_uniform());
    return out;
}

TEST(Random, MatchesSixtyFourBitReferenceForSeveralSeeds) {
    for (int seed : {1, 5, 1234, 987654321, -42}) {
        reference_generator reference(seed);
        rand_seed(seed);
        for (int i = 0; i < 10000; ++i) ASSERT_EQ(rand_uniform(), reference.next()) << seed << " " << i;
    }
}

TEST(Random, SeedEquivalencesAndFixedSequences) {
    EXPECT_EQ(draw(0, 50), draw(1, 50));
    EXPECT_EQ(draw(-7, 50), draw(7, 50));
    EXPECT_NE(draw(5, 50), draw(1234, 50));
    // The Oort cloud and galaxy halo depend on these staying the same from run to run.
    EXPECT_EQ(draw(5, 3),
              (std::vector<double>{0.0050881078618062511, 0.53131169414217305, 0.12020259314087239}));
    EXPECT_EQ(draw(1234, 3),
              (std::vector<double>{0.23289491412978047, 0.77456023583077827, 0.37998927538240718}));
}

TEST(Random, UniformStaysInsideOpenInterval) {
    rand_seed(3);
    double low = 1, high = 0, sum = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double u = rand_uniform();
        low = std::min(low, u);
        high = std::max(high, u);
        sum += u;
    }
    EXPECT_GT(low, 0);
    EXPECT_LE(high, 0.99999988);
    EXPECT_NEAR(sum / n, 0.5, 0.003);
}

// Counts the uniforms a deviate consumes by comparing with a fresh generator's stream.
int uniforms_consumed(int seed, double (*deviate)()) {
    rand_seed(seed);
    // Clearing the cache stops a stored normal from hiding draws. The uniform drawn after the
    // deviate is then looked up in a fresh stream: its index is the count consumed, or -1 if it is
    // not found within 1000.
    random_generator.gauss_cached = false;
    deviate();
    const double next = rand_uniform();
    rand_seed(seed);
    for (int count = 0; count < 1000; ++count)
        if (rand_uniform() == next) return count;
    return -1;
}

TEST(Random, DrawCounts) {
    EXPECT_EQ(uniforms_consumed(11, [] { return rand_gamma_int(5); }), 5);
    EXPECT_EQ(uniforms_consumed(11, [] { return rand_gamma_int(0); }), 0);
    EXPECT_EQ(uniforms_consumed(11, [] { return rand_gamma(0.0); }), 0);
    EXPECT_EQ(uniforms_consumed(11, [] { return rand_truncated_exponential(2, 3); }), 1);

    // A pair of normals costs one accepted pair of uniforms; the second comes from the cache.
    rand_seed(11);
    random_generator.gauss_cached = false;
    rand_gauss();
    ASSERT_TRUE(random_generator.gauss_cached);
    const random_state before = random_generator;
    rand_gauss();
    // The second normal comes from the cache, leaving the first state unchanged and emptying the
    // cache.
    EXPECT_EQ(random_generator.idum1, before.idum1);
    EXPECT_FALSE(random_generator.gauss_cached);
}

TEST(Random, DeviateMoments) {
    rand_seed(77);
    const int n = 100000;
    struct Moments {
        double sum = 0, sum2 = 0;
        void add(double x) { sum += x, sum2 += x * x; }
        double mean(int count) const { return sum / count; }
        double variance(int count) const { return sum2 / count - mean(count) * mean(count); }
    } gauss, exponential, gamma_int, gamma_large, gamma_small;
    for (int i = 0; i < n; ++i) {
        gauss.add(rand_gauss());
        exponential.add(rand_exponential(2.5));
        gamma_int.add(rand_gamma_int(8));
        gamma_large.add(rand_gamma(3.5));
        gamma_small.add(rand_gamma(0.4));
    }
    EXPECT_NEAR(gauss.mean(n), 0, 0.01);
    EXPECT_NEAR(gauss.variance(n), 1, 0.02);
    EXPECT_NEAR(exponential.mean(n), 2.5, 0.03);
    // Integer-order gamma has mean and variance equal to its order.
    EXPECT_NEAR(gamma_int.mean(n), 8, 0.05);
    EXPECT_NEAR(gamma_int.variance(n), 8, 0.2);
    EXPECT_NEAR(gamma_large.mean(n), 3.5, 0.03);
    EXPECT_NEAR(gamma_small.mean(n), 0.4, 0.01);
}

TEST(Random, TruncatedExponentialBounds) {
    rand_seed(9);
    // A zero first argument, or a bound of the opposite sign, returns 0; otherwise each value lies
    // between 0 and the bound, on the bound's side.
    EXPECT_EQ(rand_truncated_exponential(2, -1), 0);
    EXPECT_EQ(rand_truncated_exponential(0, 1), 0);
    for (int i = 0; i < 10000; ++i) {
        const double positive = rand_truncated_exponential(1, 3);
        ASSERT_GE(positive, 0);
        ASSERT_LE(positive, 3);
        const double negative = rand_truncated_exponential(-1, -3);
        ASSERT_LE(negative, 0);
        ASSERT_GE(negative, -3);
    }
}

}  // namespace
