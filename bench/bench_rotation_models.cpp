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

void refresh_rotation_models(double jd) {
    update_body_rotations(jd);
}

// The frame's path: a time change requested by a command, applied on the main thread.
void apply_pending_time(double jd) {
    set_pending_jd(jd);
    update_positions_if_time_changed();
}

// One time change per iteration, a minute apart, so every entry of the table is evaluated.
void BM_time_change(benchmark::State& state, void (*change)(double)) {
    load_every_body();
    double jd = 2460000.5;
    for (auto _ : state) {
        jd += 1.0 / 1440;
        change(jd);
        benchmark::DoNotOptimize(body_rotations.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(body_rotations.size()));
}
BENCHMARK_CAPTURE(BM_time_change, rotation_models, refresh_rotation_models);
BENCHMARK_CAPTURE(BM_time_change, pending_time, apply_pending_time);

}  // namespace
