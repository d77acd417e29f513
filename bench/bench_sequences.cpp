#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "record_bench_support.h"
#include "scene/state_blend.h"
#include "scene/state_file.h"
#include "scene/view_commands.h"
#include "script/command_def_file.h"
#include "script/list_commands.h"
#include "script/state_commands.h"
#include "script/value_commands.h"

namespace {

void register_commands() {
    register_state_commands();
    register_value_commands();
    register_view_commands();
    register_list_commands();
}

// One transition step between two states that differ in every field the blend moves, recorded as a
// controller records it (argument 1) or stand-alone (0).
void BM_interpolate_state(benchmark::State& state) {
    register_commands();
    kvl_state_object from, to;
    to.time = from.time + 30;
    to.target = to.view_target = 1;
    to.orientation = {0, 0, 0, 1};
    to.scale = 1e4;
    to.planetarium_azimuth = 90;
    to.planetarium_latitude = 40;
    to.planetarium_view_angle = 90;
    from.head_orientation = {0, 1, 0, 0};
    float t = 0;
    run_draining_records(state, state.range(0) == 1, [&] {
        interpolate_state(from, to, t, 5);
        t = t < 5 ? t + 0.01f : 0;
    });
}
BENCHMARK(BM_interpolate_state)->Arg(0)->Arg(1);

// The quick-save file written, then loaded and its "STATE" run.
void BM_state_file_write_and_load(benchmark::State& state) {
    register_commands();
    const std::string path = (std::filesystem::temp_directory_path() / "kvl_bench_state.kvd").string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(write_state_file(path));
        load_state_file(path);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_state_file_write_and_load);

}  // namespace
