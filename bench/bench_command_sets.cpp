#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "scene/view_commands.h"
#include "script/command.h"
#include "script/command_set_exec.h"
#include "script/command_set_tables.h"
#include "script/list_commands.h"
#include "script/state_commands.h"
#include "script/value_commands.h"

namespace {

constexpr int SET_SIZE = 1000;

// A mix of what command-definition files hold: view parameters with clamps, time spans, the title
// page, key groups and transition times, every one of which writes its record on a controller.
kvl_command_set generated_set() {
    kvl_command_set set;
    for (int i = 0; set.commands.size() < size_t(SET_SIZE); ++i) {
        set.add_command(COMMAND_SET_SPEED_FACTOR, float(0.5 + i % 7));
        set.add_command(COMMAND_SET_MENU_AZIMUTH, float(i % 400 - 20));
        set.add_command(COMMAND_ADVANCE_TIME, std::string("1 h"));
        set.add_command(COMMAND_SET_TITLE_PAGE, i % 5);
        set.add_command(COMMAND_SET_KEY_GROUP, std::vector<std::string>{"BENCH", "PLNT_MARS", "PLNT_VENUS"});
        set.add_command(COMMAND_SET_TRANSITION_PARAMS, std::vector<std::string>{"DT1:2", "DT2:3"});
        set.add_command(COMMAND_SET_ORIENTATION, quaternion<double>{1, 0, 0, double(i % 3)});
        set.add_command(COMMAND_SET_CHART_ZOOM, float(i % 9));
    }
    set.commands.resize(SET_SIZE);
    return set;
}

// ExecCommandSet of the generated set on a networked controller, the records queued; the queue is
// drained outside the timing after each run, as the network loop would.
void BM_exec_command_set(benchmark::State& state) {
    register_state_commands();
    register_value_commands();
    register_view_commands();
    register_list_commands();
    global_settings.network.network_mode = true;
    global_settings.network.controller = true;
    store_command_set(PROGRAM_SLOT, "BENCH", generated_set());
    take_send_queue();
    size_t bytes = 0;
    for (auto _ : state) {
        exec_command_set("BENCH");
        state.PauseTiming();
        bytes = take_send_queue().size();
        state.ResumeTiming();
    }
    clear_command_set_slot(PROGRAM_SLOT);
    global_settings.network = {};
    state.SetItemsProcessed(state.iterations() * SET_SIZE);
    state.SetLabel("per command, records included (" + std::to_string(bytes) + " bytes per run)");
}
BENCHMARK(BM_exec_command_set)->Unit(benchmark::kMicrosecond);

}  // namespace
