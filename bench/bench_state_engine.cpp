#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "record_bench_support.h"
#include "script/command.h"
#include "script/selection.h"
#include "script/selection_files.h"
#include "script/state_commands.h"

namespace {

// SwitchToggle of one switch: resolution, the bit, and on a controller (argument 1) the whole array
// sent as COMMAND_SET_SWITCH_BITS; the selection refresh finds nothing changed.
void BM_switch_toggle(benchmark::State& state) {
    register_state_commands();
    const bool controller = state.range(0) != 0;
    const std::vector<std::string> names{"PLANET_ORBIT"};
    run_draining_records(state, controller, [&names] { exec_command(COMMAND_SWITCH_TOGGLE, names); });
    state.SetLabel(controller ? "controller, with broadcast" : "stand-alone");
}
BENCHMARK(BM_switch_toggle)->Arg(0)->Arg(1);

// The records whose selected flag the refresh writes, as the minor-body table would register them.
struct flagged_record {
    std::string key;
    bool selected = false;
};
std::vector<flagged_record> records;

void refresh_records() {
    for (flagged_record& r : records) r.selected = is_selected(r.key);
}

// update_selection_flags after a change, over 10,000 registered flags of which every tenth is
// selected; items are flags.
void BM_update_selection_flags(benchmark::State& state) {
    records.clear();
    clear_selection();
    for (int i = 0; i < 10000; ++i) {
        records.push_back({"MP_" + std::to_string(i)});
        if (i % 10 == 0) insert_selection_key(records.back().key);
    }
    selection_refresh_calls.refresh_small_bodies = refresh_records;
    for (auto _ : state) {
        mark_selection_changed();
        update_selection_flags();
    }
    benchmark::DoNotOptimize(records.front().selected);
    state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
}
BENCHMARK(BM_update_selection_flags);

}  // namespace
