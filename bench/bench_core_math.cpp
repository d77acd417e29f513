/*
 * Compares fast_pow with exponent 2.2 against std::pow on the same 4,096 values, and times slerp
 * between two fixed quaternions.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/fast_pow.h"
#include "core/quaternion.h"

namespace {

std::vector<float> magnitudes() {
    std::vector<float> v(4096);
    // The values run from 0.001 to 0.001 + 4095 × 0.37 ≈ 1515.15, so they span several orders of
    // magnitude.
    for (size_t i = 0; i < v.size(); ++i) v[i] = 0.001f + float(i) * 0.37f;
    return v;
}

void BM_fast_pow(benchmark::State& state) {
    const fast_pow p(2.2f);
    const std::vector<float> values = magnitudes();
    for (auto _ : state)
        for (float v : values) benchmark::DoNotOptimize(p(v));
    state.SetItemsProcessed(state.iterations() * int64_t(values.size()));
}
BENCHMARK(BM_fast_pow);

void BM_std_pow(benchmark::State& state) {
    const std::vector<float> values = magnitudes();
    for (auto _ : state)
        for (float v : values) benchmark::DoNotOptimize(std::pow(v, 2.2f));
    state.SetItemsProcessed(state.iterations() * int64_t(values.size()));
}
BENCHMARK(BM_std_pow);

void BM_slerp(benchmark::State& state) {
    const quaternion<double> q0{1, 0, 0, 0}, q1{std::cos(0.6), 0.3 * std::sin(0.6), 0, 0.95 * std::sin(0.6)};
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slerp(q0, q1, t));
        // t climbs by 0.001 per iteration and wraps to 0 once it reaches 1, so the interpolation
        // covers the whole range repeatedly.
        t = t < 1 ? t + 0.001 : 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_slerp);

}  // namespace
