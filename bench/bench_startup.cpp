#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

#include "app/application.h"
#include "app/loading_sequence.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "formats/paths.h"
#include "platform/messages.h"

namespace {

const std::filesystem::path data_directory =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "data";

// The program's current directory for the span of one benchmark.
class in_data_directory {
  public:
    in_data_directory() {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer)) previous_ = buffer;
        ok_ = chdir(data_directory.c_str()) == 0;
    }
    ~in_data_directory() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::perror("chdir");
    }
    bool ok() const { return ok_; }

  private:
    std::string previous_;
    bool ok_ = false;
};

// The stages of the start-up loading on the default data set, with the time applied again after them.
void BM_load_data_and_set_time(benchmark::State& state) {
    const in_data_directory directory;
    if (!directory.ok()) return state.SkipWithError("no data directory");
    init_default_directories();
    set_directory(directories[DIR_DATA], "./");
    for (auto _ : state) load_data_and_set_time();
}
BENCHMARK(BM_load_data_and_set_time)->Unit(benchmark::kMillisecond);

// The whole program on the default data set, timed from its entry until the splash window closes,
// which it does once the main window has drawn its first frame; then it is closed as a user would.
void BM_start_to_first_frame(benchmark::State& state) {
    const in_data_directory directory;
    if (!directory.ok()) return state.SkipWithError("no data directory");
    for (auto _ : state) {
        std::atomic<bool> returned{false};
        std::atomic<double> seconds{-1};
        const auto start = std::chrono::steady_clock::now();
        std::thread watcher([&] {
            bool splash_seen = false;
            while (!returned) {
                if (splash_window) splash_seen = true;
                if (splash_seen && !splash_window && main_window) {
                    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    message close;
                    close.window = main_window;
                    close.kind = message_kind::close;
                    post_message(close);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const char* arguments[] = {"kovalu"};
        kovalu_main(1, arguments);
        returned = true;
        watcher.join();
        if (seconds < 0) return state.SkipWithError("no first frame: is there a display?");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_start_to_first_frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
