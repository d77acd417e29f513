#include <benchmark/benchmark.h>

#include "formats/command_ids.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "script/command.h"

namespace {

// The queue is drained outside the timing every this many records, as the network loop would.
constexpr int RECORDS_PER_DRAIN = 4096;

void set_role(bool controller) {
    global_settings.network.network_mode = controller;
    global_settings.network.controller = controller;
}

// SetSpeedFactor without a handler installed: the cost of the engine itself. Argument 0: stand-alone,
// no record; 1: a networked controller, whose record goes into the send queue.
void BM_float_command(benchmark::State& state) {
    const bool with_record = state.range(0) != 0;
    set_role(with_record);
    take_send_queue();
    int queued = 0;
    for (auto _ : state) {
        exec_command(COMMAND_SET_SPEED_FACTOR, 2.0f);
        if (++queued == RECORDS_PER_DRAIN) {
            state.PauseTiming();
            benchmark::DoNotOptimize(take_send_queue());
            queued = 0;
            state.ResumeTiming();
        }
    }
    take_send_queue();
    set_role(false);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(with_record ? "with record" : "without record");
}
BENCHMARK(BM_float_command)->Arg(0)->Arg(1);

}  // namespace
