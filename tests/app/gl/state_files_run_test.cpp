// Kovalu run whole on a copy of the default data set, loading state files as the command-file dialog
// loads them: each line the file cannot use is named with its file and line, what it would have
// changed stays as it was, a file that holds no state says so, and one cut short is not applied.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/current_time.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "platform/task_queue.h"
#include "scene/navigation.h"
#include "script/switches.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"
#include "support/stderr_pipe.h"
#include "ui/dialogs.h"

namespace {

using namespace std::chrono_literals;

struct view_state {
    double jd = 0, scale = 0;
    bool stars = false, planets = false;
    int time_step = 0, atmosphere = 0, main_mode = 0;
};

view_state current_view() {
    return {current_jd(),
            current_scale(),
            is_switch_on(SWITCH_STAR_DISP),
            is_switch_on(SWITCH_PLANET_DISP),
            get_mode(TIME_STEP),
            get_mode(ATMOSPHERE),
            get_mode(MODE_MAIN)};
}

// The clock runs on while a file loads: a minute is far below what a time taken from the file moves.
void expect_unchanged(const view_state& before, const view_state& after) {
    EXPECT_NEAR(after.jd, before.jd, 60.0 / 86400);
    EXPECT_EQ(after.scale, before.scale);
    EXPECT_EQ(after.stars, before.stars);
    EXPECT_EQ(after.planets, before.planets);
    EXPECT_EQ(after.time_step, before.time_step);
    EXPECT_EQ(after.atmosphere, before.atmosphere);
    EXPECT_EQ(after.main_mode, before.main_mode);
}

struct state_case {
    const char* file;
    std::string bytes;
    std::vector<std::string> lines;  // each must be printed, after the file's own path
};

std::string junk_bytes() {
    std::mt19937 generator(96);
    std::string junk(3000, '\0');
    for (char& c : junk) c = char(generator());
    return junk;
}

const state_case cases[] = {
    {"stars.kvd",
     "DefCommandSet[STATE]\n\tSwitchSet(\n\t\tSUN_DISP, PLANET_DISP, STARDISP,\n\t\tDATE_DISP\n\t)\n",
     {"stars.kvd:2: SwitchSet( SUN_DISP, PLANET_DISP, STARDISP, DATE_DISP ): \"STARDISP\" is neither a "
      "switch "
      "nor a key group"}},
    {"values.kvd",
     "DefCommandSet[STATE]\n\tSetDateTime(2026/1/1 0:00:00 nan)\n\tSetTimeStep(2HOUR)\n"
     "\tSetMode(ATMOSPHERE, ATMOSPHERE_DOUBLE)\n\tSetScale(0)\n",
     {"values.kvd:2: SetDateTime(2026/1/1 0:00:00 nan): the zone: a time zone in hours east of UT from -14 "
      "to 14 was expected",
      "values.kvd:3: SetTimeStep(2HOUR): one of 1SEC, 10SEC,",
      "values.kvd:4: SetMode(ATMOSPHERE, ATMOSPHERE_DOUBLE): one of ATMOSPHERE_NONE,",
      "values.kvd: 1 more line like these passed over"}},
    {"stateless.kvd",
     "DefCommandSet[OTHER]\n\tSetScale(1)\n",
     {"stateless.kvd: holds no state (a DefCommandSet[STATE] block with a command that could be used); the "
      "view stays as it was"}},
    {"empty.kvd", "", {"empty.kvd: holds no state"}},
    // Saved while the disk filled up: run up to the cut, it would leave the space view at a scale and
    // date of the file with the switches as they were.
    {"cut.kvd",
     "DefCommandSet[STATE]\n\tSetMainMode(MODE_MAIN_SPACE)\n\tSetScale(1.000e+02)\n"
     "\tSetDateTime(2001/1/1 0:00:0.0 0)\n\tSwitchSet(\n\t\tSUN_DISP, PLA",
     {"cut.kvd: ends inside a line (its last line has no line end): it may be cut short",
      "cut.kvd: cut short: nothing of it is applied; the view stays as it was"}},
    // The number readers would stop at the NUL and take a scale of 1.
    {"nul.kvd",
     std::string("DefCommandSet[STATE]\n\tSetScale(1.0\0e-30)\n", 41),
     {"nul.kvd:2: SetScale(1.0\\x00e-30): a NUL byte stands in it: a line of text was expected"}},
    {"junk.kvd", junk_bytes(), {"junk.kvd: cut short: nothing of it is applied"}},
};

class StateFilesRun : public default_data_copy_run {
  protected:
    StateFilesRun() : default_data_copy_run("kvl_state_files_run") {}
};

// Loaded on the main thread, as the dialog's choice is.
bool load_on_main_thread(const std::string& path) {
    std::atomic<bool> done = false;
    post_main_thread_task([path, &done] {
        load_command_file(path);
        done = true;
    });
    return wait_while_running([&done] { return done.load(); }, 120s);
}

TEST_F(StateFilesRun, EachLineAStateFileCannotUseIsNamedAndChangesNothing) {
    for (const state_case& c : cases) std::ofstream(c.file, std::ios::binary) << c.bytes;
    std::vector<view_state> before(std::size(cases)), after(std::size(cases));
    std::vector<bool> loaded(std::size(cases));
    std::string printed;
    {
        stderr_pipe pipe;
        const int result = run_kovalu_driven([&] {
            if (!first_frame_drawn(drawn_date())) return;
            for (size_t i = 0; i < std::size(cases); ++i) {
                before[i] = current_view();
                loaded[i] = load_on_main_thread((std::filesystem::current_path() / cases[i].file).string());
                after[i] = current_view();
            }
        });
        EXPECT_EQ(result, 0);
        printed = pipe.text();
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        ASSERT_TRUE(loaded[i]);
        for (const std::string& line : cases[i].lines)
            EXPECT_NE(printed.find("/" + line), std::string::npos) << line << "\n" << printed;
        expect_unchanged(before[i], after[i]);
    }
    EXPECT_TRUE(before[0].stars) << "the program's start shows the stars";
    // Junk in place of a state: a few of its lines and a count, that it ends inside a line and that
    // nothing of it is applied.
    size_t junk_lines = 0;
    for (size_t at = printed.find("junk.kvd"); at != std::string::npos; at = printed.find("junk.kvd", at + 1))
        ++junk_lines;
    EXPECT_GE(junk_lines, 2u) << printed;
    EXPECT_LE(junk_lines, 6u) << printed;
}

}  // namespace
