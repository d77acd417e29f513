#include <benchmark/benchmark.h>

#include "formats/command_ids.h"
#include "record_bench_support.h"
#include "script/command.h"

namespace {

// SetSpeedFactor without a handler installed: the cost of the engine itself. Argument 0: stand-alone,
// no record; 1: a networked controller, whose record goes into the send queue.
void BM_float_command(benchmark::State& state) {
    const bool with_record = state.range(0) != 0;
    run_draining_records(state, with_record, [] { exec_command(COMMAND_SET_SPEED_FACTOR, 2.0f); });
    state.SetLabel(with_record ? "with record" : "without record");
}
BENCHMARK(BM_float_command)->Arg(0)->Arg(1);

}  // namespace
