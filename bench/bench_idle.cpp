// The program left alone at its first view: the share of a core it takes and how often its threads
// wake. It runs the real binary on the default data set (KOVALU_BINARY names another one, for
// comparing builds), lets it start, then counts the CPU time and context switches of all its threads
// over KOVALU_IDLE_SECONDS (10 by default). Needs a display (DISPLAY, for example Xvfb).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "process_bench_support.h"

namespace {

namespace fs = std::filesystem;

struct process_counts {
    double cpu_seconds = 0;
    long switches = 0;
    int threads = 0;
};

double seconds_from_environment(const char* name, double fallback) {
    const char* text = std::getenv(name);
    const double value = text ? std::atof(text) : 0;
    return value > 0 ? value : fallback;
}

fs::path program_binary() {
    if (const char* named = std::getenv("KOVALU_BINARY"); named && *named) return fs::absolute(named);
    return fs::read_symlink("/proc/self/exe").parent_path() / "kovalu";
}

// schedstat's first field is the thread's run time in nanoseconds, finer than the clock ticks of stat.
void add_thread(const fs::path& task, process_counts& counts) {
    std::ifstream schedstat(task / "schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) counts.cpu_seconds += nanoseconds * 1e-9;
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
            counts.switches += std::atol(line.c_str() + line.find(':') + 1);
    ++counts.threads;
}

process_counts counts_of(pid_t pid) {
    process_counts counts;
    std::error_code error;
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        add_thread(task.path(), counts);
    return counts;
}

// A private runtime directory keeps the single-instance lock of another running Kovalu out of the way.
pid_t start_program(const fs::path& binary, const fs::path& runtime_directory) {
    const pid_t child = fork();
    if (child != 0) return child;
    setenv("XDG_RUNTIME_DIR", runtime_directory.c_str(), 1);
    setenv("KOVALU_NO_DIALOGS", "1", 1);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    std::perror("exec");
    _exit(127);
}

void end_program(pid_t pid) {
    kill(pid, SIGTERM);
    for (int tries = 0; tries < 50; ++tries) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void idle_program(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    const fs::path binary = program_binary();
    in_data_directory data;
    if (!data.ok() || !fs::exists(binary)) {
        state.SkipWithError(data.ok() ? "no kovalu binary: set KOVALU_BINARY" : no_data_set);
        return;
    }
    const double settle = seconds_from_environment("KOVALU_IDLE_SETTLE", 8);
    const double span = seconds_from_environment("KOVALU_IDLE_SECONDS", 10);
    char runtime_template[] = "/tmp/kovalu-idle-XXXXXX";
    const char* runtime = mkdtemp(runtime_template);
    if (!runtime) {
        state.SkipWithError("no runtime directory");
        return;
    }
    for (auto _ : state) {
        const pid_t pid = start_program(binary, runtime);
        std::this_thread::sleep_for(std::chrono::duration<double>(settle));
        const process_counts before = counts_of(pid);
        const double start = seconds_of(CLOCK_MONOTONIC);
        std::this_thread::sleep_for(std::chrono::duration<double>(span));
        const process_counts after = counts_of(pid);
        const double elapsed = seconds_of(CLOCK_MONOTONIC) - start;
        const bool alive = waitpid(pid, nullptr, WNOHANG) == 0;
        end_program(pid);
        if (!alive || after.threads == 0) {
            state.SkipWithError("the program ended before it was measured");
            break;
        }
        state.SetIterationTime(elapsed);
        state.counters["cpu_percent"] = 100 * (after.cpu_seconds - before.cpu_seconds) / elapsed;
        state.counters["wakeups_per_s"] = double(after.switches - before.switches) / elapsed;
        state.counters["threads"] = after.threads;
    }
    fs::remove_all(runtime);
}

BENCHMARK(idle_program)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
