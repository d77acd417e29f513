#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/application.h"
#include "app/loading_sequence.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "formats/paths.h"
#include "platform/huge_page_heap.h"
#include "platform/messages.h"
#include "process_bench_support.h"

namespace {

// The program restarts itself with the allocator's huge pages before anything else (src/main.cpp);
// so does this benchmark, before its own main, so that what it times starts as the program does.
const bool restarted_as_the_program = (restart_with_huge_page_heap(), true);

struct start_times {
    double wall = -1, cpu = -1;
    long page_faults = 0;
};

long page_faults_so_far() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void report(benchmark::State& state, const start_times& times) {
    state.SetIterationTime(times.wall);
    state.counters["cpu_s"] = times.cpu;
    state.counters["page_faults"] = double(times.page_faults);
}

// Watches a start of the program: once the main window exists and the splash window, seen before,
// has gone again (the program closes it after drawing its first frame), the times are taken and the
// program is closed as a user would. The watcher's own polling is not counted.
void watch_for_first_frame(const std::atomic<bool>& returned, const std::chrono::steady_clock::time_point start,
                           start_times& times) {
    bool splash_seen = false;
    while (!returned) {
        if (splash_window) splash_seen = true;
        if (splash_seen && !splash_window && main_window) {
            times.cpu = seconds_of(CLOCK_PROCESS_CPUTIME_ID) - seconds_of(CLOCK_THREAD_CPUTIME_ID);
            times.page_faults = page_faults_so_far();
            times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            message close;
            close.window = main_window;
            close.kind = message_kind::close;
            post_message(close);
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

start_times start_to_first_frame() {
    const auto start = std::chrono::steady_clock::now();
    std::atomic<bool> returned{false};
    start_times times;
    std::thread watcher(watch_for_first_frame, std::cref(returned), start, std::ref(times));
    const char* arguments[] = {"kovalu"};
    kovalu_main(1, arguments);
    returned = true;
    watcher.join();
    return times;
}

// The whole program on the default data set, from its entry to its first drawn frame: wall time as
// the benchmark's time, CPU time of all its threads (the GL driver's included) as "cpu_s".
void BM_start_to_first_frame(benchmark::State& state) {
    const in_data_directory directory;
    if (!directory.ok()) return state.SkipWithError(no_data_set);
    for (auto _ : state) {
        const start_times times = in_fresh_process(start_to_first_frame);
        if (times.wall < 0) return state.SkipWithError("no first frame: is there a display?");
        report(state, times);
    }
}
BENCHMARK(BM_start_to_first_frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// The stages of the start-up loading on the default data set, with the time applied again after them.
void BM_load_data_and_set_time(benchmark::State& state) {
    const in_data_directory directory;
    if (!directory.ok()) return state.SkipWithError(no_data_set);
    for (auto _ : state) {
        report(state, in_fresh_process([] {
                   init_default_directories();
                   set_directory(directories[DIR_DATA], "./");
                   const auto start = std::chrono::steady_clock::now();
                   const double cpu_start = seconds_of(CLOCK_PROCESS_CPUTIME_ID);
                   const long faults_start = page_faults_so_far();
                   load_data_and_set_time();
                   return start_times{
                       std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                       seconds_of(CLOCK_PROCESS_CPUTIME_ID) - cpu_start, page_faults_so_far() - faults_start};
               }));
    }
}
BENCHMARK(BM_load_data_and_set_time)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

}  // namespace
