// The input timer: the cost of one tick (the mapped keys polled, the normal sub-mode's handler and
// the navigation step turning and zooming the view), and how steadily the periodic timer keeps a
// 5 ms period over 10 s (the spread of the intervals between ticks).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "formats/modes.h"
#include "platform/keycodes.h"
#include "platform/timer.h"
#include "record_bench_support.h"
#include "scene/view_commands.h"
#include "script/object_table.h"
#include "script/state_commands.h"
#include "script/value_commands.h"
#include "ui/gamepad_state.h"
#include "ui/inertia.h"
#include "ui/timer_tick.h"

namespace {

// The Right arrow and Page Down held: the observer spins and zooms out every tick.
void input_tick(benchmark::State& state) {
    register_state_commands();
    register_value_commands();
    register_view_commands();
    clear_scene_objects();
    init_floating_object();
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    apply_inertia_settings();
    init_joystick_defaults();
    gamepad_acquire(true);
    set_key_down(vk_right, true);
    set_key_down(vk_next, true);
    run_draining_records(state, state.range(0) == 1, [] { timer_tick(tick_period_ms()); });
    release_all_keys();
    gamepad_acquire(false);
    clear_scene_objects();
}
BENCHMARK(input_tick)->ArgName("controller")->Arg(0)->Arg(1);

// Ten seconds of ticks at 5 ms: the mean interval, its standard deviation and the longest one (ms).
void tick_period_jitter(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::vector<clock::time_point> ticks;
        ticks.reserve(2100);
        periodic_timer timer;
        timer.start(5, [&ticks] { ticks.push_back(clock::now()); });
        sleep_ms(10000);
        timer.stop();
        std::vector<double> intervals;
        for (size_t i = 1; i < ticks.size(); ++i)
            intervals.push_back(std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
        double sum = 0, squares = 0;
        for (double d : intervals) sum += d;
        const double mean = intervals.empty() ? 0 : sum / double(intervals.size());
        for (double d : intervals) squares += (d - mean) * (d - mean);
        state.counters["ticks"] = double(ticks.size());
        state.counters["mean_ms"] = mean;
        state.counters["stddev_ms"] = intervals.empty() ? 0 : std::sqrt(squares / double(intervals.size()));
        state.counters["max_ms"] =
            intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
    }
}
BENCHMARK(tick_period_jitter)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
