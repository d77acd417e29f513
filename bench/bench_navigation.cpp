// One input-timer tick while a flight to a new target and a view-target turn both run: the
// floating point placed, the scale and the view-change orientation issued as commands, stand-alone
// and on a controller that writes their records.
#include <benchmark/benchmark.h>

#include <cmath>

#include "formats/modes.h"
#include "record_bench_support.h"
#include "scene/scale_commands.h"
#include "scene/target_change.h"
#include "scene/view_commands.h"
#include "script/no_param_commands.h"
#include "script/object_table.h"
#include "script/state_commands.h"
#include "script/value_commands.h"
#include "solar/view_target_change.h"
#include "ui/timer_tick.h"

namespace {

// Durations long enough that neither animation ends during the run.
void start_endless_navigation() {
    register_state_commands();
    register_value_commands();
    register_view_commands();
    register_no_param_commands();
    clear_scene_objects();
    init_floating_object();
    const int from = register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "BENCH_FROM");
    const int to = register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "BENCH_TO");
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    mode_array[TARGET] = from;
    start_target_transition(from, to);
    scale_transition.log_scale_to = scale_transition.log_scale_from + 10;
    scale_transition.transition_duration = 1e9;
    const double h = std::sqrt(0.5);
    view_turn = {from, to, {1, 0, 0, 0}, {h, 0, h, 0}, 0, 1e9, true};
}

void navigation_tick(benchmark::State& state) {
    start_endless_navigation();
    run_draining_records(state, state.range(0) == 1, [] { timer_tick(tick_period_ms()); });
    scale_transition = {};
    view_turn = {};
    clear_scene_objects();
}
BENCHMARK(navigation_tick)->ArgName("controller")->Arg(0)->Arg(1);

}  // namespace
