#include <benchmark/benchmark.h>

#include "core/body_positions.h"
#include "core/emb_series.h"
#include "core/kepler.h"
#include "core/moon_series.h"

namespace {

// Each iteration is one call at a new time, so the time per iteration is the time per call. The
// argument is the eccentricity in units of 1e-4.
void BM_solve_kepler(benchmark::State& state) {
    const double e = double(state.range(0)) / 10000;
    double jd = 2451545;
    for (auto _ : state) {
        benchmark::DoNotOptimize(solve_kepler(1.5, e, 20, 0.52, 2451545, jd));
        jd += 0.731;
    }
}
BENCHMARK(BM_solve_kepler)->Arg(170)->Arg(5000)->Arg(9900)->Arg(9999);

template <vector3<double> (*series)(double)>
void BM_series(benchmark::State& state) {
    double jd = 2451545;
    for (auto _ : state) {
        benchmark::DoNotOptimize(series(jd));
        jd += 0.137;
    }
}
BENCHMARK(BM_series<moon_position_ecliptic>)->Name("BM_lunar_series");
BENCHMARK(BM_series<emb_position_series>)->Name("BM_barycentre_series");

// The nine major bodies and the Moon for a new time, without ephemeris file or trajectories.
void BM_major_bodies_update(benchmark::State& state) {
    double jd = 2451545;
    for (auto _ : state) {
        for (int i = 0; i < 9; ++i) benchmark::DoNotOptimize(planet_position(i, jd));
        benchmark::DoNotOptimize(moon_position_ecliptic(jd));
        jd += 0.01;
    }
}
BENCHMARK(BM_major_bodies_update);

}  // namespace
