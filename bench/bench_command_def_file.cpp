/*
 * Times read_command_def_file on a generated 100,000-line command file loaded into the program
 * slot. command_file writes the file once, on the benchmark's first run, and deletes it when the
 * process exits. Two registered objects let the file's PLNT_EARTH and PLNT_MARS names resolve.
 * Both slots are cleared before each read so that every pass starts from empty.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/kvl_object.h"
#include "script/command_def_file.h"
#include "script/command_set_tables.h"
#include "script/object_table.h"

namespace {

constexpr int LINES = 100000;

// A program's command file of 100,000 lines: command sets and sequences of every common parameter
// type, comments, language-filtered lines and a multi-line SwitchSet. Removed at exit.
struct command_file {
    // The process id keeps the files of concurrent benchmark processes apart.
    std::string path = "/tmp/kvl_bench_commands_" + std::to_string(getpid()) + ".kvd";
    command_file();
    ~command_file() { std::remove(path.c_str()); }
};

const char* const BODY_LINES[] = {
    "\tSetTarget(PLNT_EARTH)            // the target\n",
    "\tSetScale(1AU)\n",
    "\tSetDateTime(2024/3/1 21:00:00 9)\n",
    "\tSetOrientation(1.000e+00, 0.000e+00, 0.000e+00, 0.000e+00)\n",
    "\tSwitchOn(SUN_DISP, PLANET_DISP, \"ORBIT, DISP\")\n",
    "\tSetMode(TIME_STEP, 1DAY)\n",
    "\tSetLonLat[EN, FR](135.0, 35.0)\n",
    "\tSetPlanetariumAngle(60)\n",
    "\tChangeTarget(PLNT_MARS)\n",
    "\tAdvanceTime(2 h)\n",
    "\tSwitchSet(\n",
    "\t\tSUN_DISP, PLANET_DISP, ORBIT_DISP, LABEL_DISP,\n",
    "\t)\n",
    "\tNoSuchCommand(1)\n",
};
constexpr int BODY_COUNT = sizeof BODY_LINES / sizeof BODY_LINES[0];

command_file::command_file() {
    FILE* file = std::fopen(path.c_str(), "wb");
    int lines = 0;
    // Every fourth block (block % 4 == 3) is a DefSequence, and every fifth block carries
    // MENU_BAR.
    for (int block = 0; lines < LINES; ++block) {
        const bool sequence = block % 4 == 3;
        std::fprintf(file, "%s[BLOCK_%d%s]\n", sequence ? "DefSequence" : "DefCommandSet", block,
                     block % 5 == 0 ? ", MENU_BAR" : "");
        ++lines;
        // The lines counter includes headers and Pause lines, so writing stops once the file holds
        // LINES lines.
        for (int i = 0; i < BODY_COUNT && lines < LINES; ++i, ++lines) {
            std::fputs(BODY_LINES[i], file);
            if (sequence && i % 5 == 4 && ++lines < LINES) std::fputs("\tPause(2.5)\n", file);
        }
    }
    std::fclose(file);
}

void BM_read_command_def_file(benchmark::State& state) {
    // Static, so the file is written only on the first call and removed at process exit.
    static const command_file commands;
    clear_scene_objects();
    register_object(kvl_object(3, 2, 0, 1), "PLNT_EARTH");
    register_object(kvl_object(3, 3, 0, 1), "PLNT_MARS");
    for (auto _ : state) {
        clear_command_set_slot(PROGRAM_SLOT);
        clear_sequence_slot(PROGRAM_SLOT);
        benchmark::DoNotOptimize(read_command_def_file(commands.path, PROGRAM_SLOT));
    }
    // kIsRate divides the line total by the elapsed time, giving lines per second.
    state.counters["lines_per_second"] =
        benchmark::Counter(double(LINES) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(int64_t(LINES) * state.iterations());
    clear_command_set_slot(PROGRAM_SLOT);
    clear_sequence_slot(PROGRAM_SLOT);
}
BENCHMARK(BM_read_command_def_file)->Unit(benchmark::kMillisecond);

}  // namespace
