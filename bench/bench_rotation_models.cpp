#include <benchmark/benchmark.h>

#include <string>

#include "core/body_rotation_table.h"
#include "core/current_time.h"
#include "core/rotation_elements.h"

namespace {

// The full table of a loaded solar system: nine planets, the rotation keys of the satellites and
// of the small bodies.
void load_every_body() {
    if (!body_rotations.empty()) return;
    for (int type = 0; type < PLANET_ROTATION_TYPES; ++type)
        append_body_rotation(ROTATION_PLANET, type, "PLANET_" + std::to_string(type));
    for (int type = 0; type < SATELLITE_ROTATION_TYPES; ++type)
        append_body_rotation(ROTATION_SATELLITE, type, SATELLITE_ROTATION_KEYS[type]);
    for (int type = 0; type < SMALL_BODY_ROTATION_TYPES; ++type)
        append_body_rotation(ROTATION_SMALL_BODY, type, SMALL_BODY_ROTATION_KEYS[type]);
}

// One time change: every entry of the table is evaluated (the step is above the 0.01 s rule).
void BM_refresh_rotation_models(benchmark::State& state) {
    load_every_body();
    double jd = 2460000.5;
    for (auto _ : state) {
        jd += 1.0 / 1440;
        update_body_rotations(jd);
        benchmark::DoNotOptimize(body_rotations.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(body_rotations.size()));
}
BENCHMARK(BM_refresh_rotation_models);

// The frame's path: a pending time change applied on the main thread.
void BM_apply_pending_time(benchmark::State& state) {
    load_every_body();
    double jd = 2460000.5;
    for (auto _ : state) {
        jd += 1.0 / 1440;
        set_pending_jd(jd);
        benchmark::DoNotOptimize(update_positions_if_time_changed());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(body_rotations.size()));
}
BENCHMARK(BM_apply_pending_time);

}  // namespace
