#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/first_frame_stop.h"
#include "app/loading_sequence.h"
#include "app/splash.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "formats/version.h"
#include "gfx/font_faces.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "platform/huge_page_heap.h"
#include "process_bench_support.h"
#include "script/language_switch.h"

namespace {

// The allocator settings the benchmark was started with, kept across its own restart below so that
// the program it launches starts with them, as from the user's shell.
constexpr const char* USER_TUNABLES_VARIABLE = "KOVALU_BENCH_USER_TUNABLES";

void keep_user_tunables() {
    if (std::getenv(USER_TUNABLES_VARIABLE)) return;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    setenv(USER_TUNABLES_VARIABLE, tunables ? tunables : "", 1);
}

void restore_user_tunables() {
    const char* tunables = std::getenv(USER_TUNABLES_VARIABLE);
    if (tunables && *tunables)
        setenv("GLIBC_TUNABLES", tunables, 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

// The loading stages below run inside this process; it restarts itself with the allocator's huge
// pages first, as the program does, so that they start as in the program.
const bool restarted_as_the_program = (keep_user_tunables(), restart_with_huge_page_heap(), true);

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

// The program beside this benchmark in the build tree, unless KOVALU_BINARY names another.
std::string kovalu_binary() {
    if (const char* named = std::getenv("KOVALU_BINARY"); named && *named) return named;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kovalu").string();
}

// The data set's settings with another window size, in a file of its own that the program is
// started with ("-i"); the data set's own file is left as it is.
class settings_with_window {
  public:
    settings_with_window(int width, int height) {
        std::ifstream in("kovalu.ini");
        std::ostringstream out;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("WinW=", 0) == 0) line = "WinW=" + std::to_string(width);
            if (line.rfind("WinH=", 0) == 0) line = "WinH=" + std::to_string(height);
            out << line << '\n';
        }
        char name[] = "/tmp/kovalu_bench_startup_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        const std::string text = out.str();
        ok_ = write(fd, text.data(), text.size()) == ssize_t(text.size());
        close(fd);
        path_ = name;
    }
    ~settings_with_window() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    settings_with_window(const settings_with_window&) = delete;
    settings_with_window& operator=(const settings_with_window&) = delete;
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool ok_ = false;
};

// A runtime directory of the benchmark's own, where the program keeps its single-instance lock: a
// copy of Kovalu running elsewhere on the machine would otherwise take the launch's raise request
// and the launch would end without a frame.
class own_runtime_directory {
  public:
    own_runtime_directory() {
        char name[] = "/tmp/kovalu_bench_runtime_XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~own_runtime_directory() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    own_runtime_directory(const own_runtime_directory&) = delete;
    own_runtime_directory& operator=(const own_runtime_directory&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

long page_faults_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which may hold blanks, start at the last ')'.
    const size_t close_paren = text.rfind(')');
    if (close_paren == std::string::npos) return 0;
    std::istringstream fields(text.substr(close_paren + 2));
    std::string field;
    long minor = 0, major = 0;
    for (int i = 3; fields >> field && i <= 12; ++i) {
        if (i == 10) minor = std::stol(field);
        if (i == 12) major = std::stol(field);
    }
    return minor + major;
}

double cpu_seconds_of(pid_t pid) {
    clockid_t clock;
    if (clock_getcpuclockid(pid, &clock) != 0) return -1;
    return seconds_of(clock);
}

// One launch: exec of the program, which stops itself after its first swap; its clocks are read
// then, before it is ended. The process CPU clock holds every thread's time since the fork, the
// time before its own re-run included (an exec keeps the process and its clock).
start_times launch_to_first_frame(const std::string& binary, const std::string& settings,
                                  const std::string& runtime_directory) {
    std::vector<std::string> arguments = {binary};
    if (!settings.empty()) arguments.push_back("-i" + settings);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        restore_user_tunables();
        setenv("XDG_RUNTIME_DIR", runtime_directory.c_str(), 1);
        setenv(STOP_AFTER_FIRST_FRAME_VARIABLE, "1", 1);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    start_times times;
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status)) {
        times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.cpu = cpu_seconds_of(child);
        times.page_faults = page_faults_of(child);
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    return times;
}

// The real program from its exec to its first swap on the default data set, as a user starts it:
// wall time as the benchmark's time, CPU time of all its threads (the GL driver's included) as
// "cpu_s". Width 0: the data set's own window size.
void BM_exec_to_first_frame(benchmark::State& state) {
    const in_data_directory directory;
    if (!directory.ok()) return state.SkipWithError(no_data_set);
    const int width = int(state.range(0)), height = int(state.range(1));
    std::optional<settings_with_window> settings;
    if (width > 0) {
        settings.emplace(width, height);
        if (!settings->ok()) return state.SkipWithError("cannot write the settings file");
    }
    const own_runtime_directory runtime;
    if (runtime.path().empty()) return state.SkipWithError("cannot make a runtime directory");
    const std::string binary = kovalu_binary();
    for (auto _ : state) {
        const start_times times =
            launch_to_first_frame(binary, settings ? settings->path() : "", runtime.path());
        if (times.wall < 0)
            return state.SkipWithError("no first frame: is there a display, and the program?");
        report(state, times);
    }
}
BENCHMARK(BM_exec_to_first_frame)
    ->ArgNames({"width", "height"})
    ->Args({0, 0})
    ->Args({1280, 720})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);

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
BENCHMARK(BM_load_data_and_set_time)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);

struct splash_times {
    double wall = -1, language = -1, window = -1, lines = -1;
    int lines_shown = 0;
};

// Every loading line of the language (its keys begin "LOADING_" or "INIT_") painted in turn, as a
// start paints them.
int paint_loading_lines() {
    int shown = 0;
    for (int i = 0; i < ui_string_count(); ++i) {
        const std::string key = ui_key_at(i);
        if (key.rfind("LOADING_", 0) != 0 && key.rfind("INIT_", 0) != 0) continue;
        set_loading_message(ui_text_at(i));
        ++shown;
    }
    return shown;
}

// The splash window as a start sets it up, from the choice of the language (its strings and its
// texts' fonts, which the splash text's fonts follow) to its last loading line: the language, the
// window with its picture and title, then the lines. Language 0 is English, 1 Japanese. Needs a
// display.
void BM_splash_set_up(benchmark::State& state) {
    const in_data_directory directory;
    if (!directory.ok()) return state.SkipWithError(no_data_set);
    const char* language = state.range(0) == 0 ? "en" : "ja";
    for (auto _ : state) {
        const splash_times times = in_fresh_process([language] {
            init_default_directories();
            set_directory(directories[DIR_DATA], "./");
            init_freetype();
            format_version_title();
            load_languages(directories[DIR_LOCALE]);
            global_settings.system.language = language;
            splash_times t;
            const auto start = std::chrono::steady_clock::now();
            const auto since_start = [start] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            };
            select_language_by_code(directories[DIR_LOCALE]);
            t.language = since_start();
            open_splash_window();
            if (!splash_window) return splash_times{};
            t.window = since_start() - t.language;
            t.lines_shown = paint_loading_lines();
            t.wall = since_start();
            t.lines = t.wall - t.window - t.language;
            close_splash();
            return t;
        });
        if (times.wall < 0) return state.SkipWithError("no splash window: is there a display?");
        state.SetIterationTime(times.wall);
        state.counters["language_s"] = times.language;
        state.counters["window_s"] = times.window;
        state.counters["lines_s"] = times.lines;
        state.counters["lines"] = times.lines_shown;
    }
}
BENCHMARK(BM_splash_set_up)
    ->ArgNames({"japanese"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(8);

}  // namespace
