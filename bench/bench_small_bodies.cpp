// Loading 7,000 generated minor-body records, and generating the Oort cloud.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/body_rotation_table.h"
#include "core/small_body_records.h"
#include "gfx/label.h"
#include "scene/fixed_objects.h"
#include "script/object_table.h"
#include "solar/oort_cloud.h"
#include "solar/small_objects.h"
#include "support/loaded_bodies.h"

namespace {

constexpr int RECORDS = 7000;

// Seed 3 makes every run parse the same 7000 lines. Every twentieth record (k = 20, 40 and so on)
// carries 11 in the second-to-last field instead of 0.
std::string generated_records() {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> angle(0, 360), e(0, 0.4), n(0.002, 0.4), i(0, 40);
    std::string text;
    char line[256];
    for (int k = 1; k <= RECORDS; ++k) {
        std::snprintf(line, sizeof line, "MP_%d : %d, 2459000.5, %.5f, %.5f, %.5f, %.5f, %.7f, %.8f, %d, 0\n",
                      k, k, angle(rng), angle(rng), angle(rng), i(rng), e(rng), n(rng), k % 20 == 0 ? 11 : 0);
        text += line;
    }
    return text;
}

void BM_LoadSmallObjects(benchmark::State& state) {
    // Static, so the text is generated once per process and outside the timing.
    static const std::string text = generated_records();
    for (auto _ : state) {
        // Clearing and opening the memory stream are paused out, so the time covers the parse and
        // fclose.
        state.PauseTiming();
        clear_loaded_small_objects();
        FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
        state.ResumeTiming();
        load_small_objects(file);
        std::fclose(file);
        benchmark::DoNotOptimize(small_objects.items.data());
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
    // Leaves the table empty for the next benchmark.
    clear_loaded_small_objects();
}
BENCHMARK(BM_LoadSmallObjects)->Unit(benchmark::kMillisecond);

void BM_UpdateSmallObjectPositions(benchmark::State& state) {
    static const std::string text = generated_records();
    // Loaded once before the loop, so only the position update is timed.
    clear_loaded_small_objects();
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    load_small_objects(file);
    std::fclose(file);
    double jd = 2459000.5;
    // A 0.37-day step per iteration gives each call a new time.
    for (auto _ : state) update_small_object_positions(jd += 0.37);
    state.SetItemsProcessed(state.iterations() * RECORDS);
    clear_loaded_small_objects();
}
BENCHMARK(BM_UpdateSmallObjectPositions)->Unit(benchmark::kMicrosecond);

void BM_GenerateOortParticles(benchmark::State& state) {
    for (auto _ : state) {
        generate_oort_particles();
        benchmark::DoNotOptimize(oort_particles.data());
    }
    state.SetItemsProcessed(state.iterations() * OORT_PARTICLE_COUNT);
}
BENCHMARK(BM_GenerateOortParticles)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main for the benchmark binary.
BENCHMARK_MAIN();
