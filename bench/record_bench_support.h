#pragma once
// What the command-engine benchmarks share: the machine's role, and a loop that runs a command while
// its records, when it writes any, are drained outside the timing as the network loop would.
#include <benchmark/benchmark.h>

#include "formats/send_queue.h"
#include "formats/settings.h"

inline void set_bench_role(bool controller) {
    global_settings.network.network_mode = controller;
    global_settings.network.controller = controller;
}

// Runs `command` once per iteration in the given role, then leaves the queue empty and the machine
// stand-alone.
template <typename Command>
void run_draining_records(benchmark::State& state, bool controller, Command command) {
    constexpr int records_per_drain = 4096;
    set_bench_role(controller);
    take_send_queue();
    int queued = 0;
    for (auto _ : state) {
        command();
        if (++queued == records_per_drain) {
            state.PauseTiming();
            benchmark::DoNotOptimize(take_send_queue());
            queued = 0;
            state.ResumeTiming();
        }
    }
    take_send_queue();
    set_bench_role(false);
    state.SetItemsProcessed(state.iterations());
}
