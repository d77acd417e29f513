#pragma once
// Kovalu run whole on a copy of the default data set, its settings changed only to allow a second
// copy, with keys and messages posted to its window from a user thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "app/application.h"
#include "app/main_window.h"
#include "deepsky/milkyway_sky.h"
#include "display/retained_frame.h"
#include "formats/command_ids.h"
#include "gfx/texture_cache.h"
#include "platform/messages.h"
#include "script/exec_calls.h"
#include "support/default_data.h"
#include "support/ring_tau_file.h"
#include "support/scratch_directory.h"
#include "surface/skylines.h"

// The copy's settings ("run.ini") start in the language of that ISO 639 code in place of the system's.
inline void set_start_language(const std::string& code) {
    std::stringstream settings;
    settings << std::ifstream("run.ini").rdbuf();
    std::ofstream("run.ini") << std::regex_replace(settings.str(), std::regex("Language=[A-Za-z]+"),
                                                   "Language=" + code);
}

// Replaces the first `line` of the program's INIT, on the copy in the working directory, with `with`;
// false when the INIT holds no such line.
inline bool replace_in_program_init(const std::string& line, const std::string& with) {
    const std::filesystem::path kvd = std::filesystem::path("program") / "universe.kvd";
    std::stringstream bytes;
    bytes << std::ifstream(kvd, std::ios::binary).rdbuf();
    std::string text = bytes.str();
    const size_t init = text.find("DefCommandSet[INIT]\n");
    const size_t at = init == std::string::npos ? init : text.find(line, init);
    if (at == std::string::npos) return false;
    text.replace(at, line.size(), with);
    std::ofstream(kvd, std::ios::binary | std::ios::trunc) << text;
    return true;
}

// The program's INIT on the copy starts its clock at `moment` (UT, as SetDateTime takes it) in place
// of the present time, line for line as before: a run whose verdict depends on the sky it draws sees
// the same one whatever the hour and the season the suite starts.
inline void start_program_at(const std::string& moment) {
    ASSERT_TRUE(replace_in_program_init("\tSetPresentTime()\n", "\tSetDateTime(" + moment + " 0)\n"))
        << "the program's INIT sets no present time";
}

class data_copy_run : public testing::Test {
  protected:
    // With a moment, the program starts at it (start_program_at); else at the present time.
    explicit data_copy_run(const std::string& prefix, std::string moment = {})
        : scratch_(prefix), moment_(std::move(moment)) {}

    void SetUp() override {
        std::filesystem::copy(std::string(KVL_SOURCE_DIR) + "/data", scratch_.path(),
                              std::filesystem::copy_options::recursive);
        ensure_ring_tau_file(scratch_.path());  // a data set not built yet has none
        if (!moment_.empty()) start_program_at(moment_);
        std::ifstream in("kovalu.ini");
        std::stringstream settings;
        settings << in.rdbuf();
        std::ofstream("run.ini") << std::regex_replace(settings.str(), std::regex("MultipleLaunch=0"),
                                                       "MultipleLaunch=1");
    }

    scratch_directory scratch_;
    std::string moment_;
};

// A data_copy_run whose check needs the built data set: fails under scripts/test, skips elsewhere.
class default_data_copy_run : public data_copy_run {
  protected:
    using data_copy_run::data_copy_run;
    void SetUp() override {
        data_copy_run::SetUp();
        KVL_NEED(default_data_built("."), "the default data set");
    }
};

// Command sets of the test's own, appended to the program's command file of the copy.
inline void add_command_sets(const std::string& sets) {
    std::ofstream(std::filesystem::path("program") / "universe.kvd", std::ios::app) << sets;
}

inline void run_set(const char* name) {
    exec_string_command(COMMAND_EXEC_COMMAND_SET, name);
}

inline void post_to_main_window(message_kind kind, int virtual_key) {
    message m;
    m.window = main_window;
    m.kind = kind;
    m.wparam = uintptr_t(virtual_key);
    post_message(m);
}

inline bool wait_for(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Set once kovalu_main has returned, so that a user thread waiting on a run that never showed its
// window gives up at once instead of at its deadline.
inline std::atomic<bool> program_ended{false};

// The program makes its one GL context once a process; a run after another in the same process
// would find the kept frame, the cached textures, the skylines and the Milky Way naming objects of
// the context the earlier run deleted, and draw with whatever the new context gave those names.
// With no context current the GL deletions do nothing: the names alone are forgotten.
inline void forget_gl_objects_of_earlier_runs() {
    release_retained_frame();
    global_texture_cache = {};
    reset_skyline_slots();
    for (const int slot : {SKYLINE_DAY, SKYLINE_NIGHT}) reload_skyline_texture(slot);
    free_milkyway_textures();
    mark_milkyway_textures_stale();
}

inline int run_kovalu(int argc, const char* const* argv) {
    program_ended = false;
    forget_gl_objects_of_earlier_runs();
    const int result = kovalu_main(argc, argv);
    program_ended = true;
    return result;
}

// As wait_for, and false as soon as the run has ended.
inline bool wait_while_running(const std::function<bool()>& condition, std::chrono::seconds limit) {
    return wait_for([&condition] { return program_ended || condition(); }, limit) && !program_ended;
}

// A whole run on the copy's "run.ini" while `user` drives it from a thread of its own; the window is
// closed once `user` returns, however it returns. The run's exit code.
inline int run_kovalu_driven(const std::function<void()>& user) {
    std::thread driver([&user] {
        user();
        if (main_window.load()) post_to_main_window(message_kind::close, 0);
    });
    const char* arguments[] = {"kovalu", "-irun.ini"};
    const int result = run_kovalu(2, arguments);
    driver.join();
    return result;
}
