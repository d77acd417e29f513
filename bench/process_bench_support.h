#pragma once
// What the benchmarks that run the whole program share: its data directory as the current one, a
// fresh process per run (no state left from a run before, CPU time counted from zero), and clocks.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <type_traits>

#include "data_set.h"

// The program's current directory for the span of one benchmark: the default data set unless
// another directory is named.
class in_data_directory {
  public:
    explicit in_data_directory(const std::filesystem::path& directory = bench_data_directory()) {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer)) previous_ = buffer;
        ok_ = std::filesystem::exists(directory / "kovalu.ini") && chdir(directory.c_str()) == 0;
    }
    ~in_data_directory() {
        if (ok_ && !previous_.empty() && chdir(previous_.c_str()) != 0) std::perror("chdir");
    }
    in_data_directory(const in_data_directory&) = delete;
    in_data_directory& operator=(const in_data_directory&) = delete;
    bool ok() const { return ok_; }

  private:
    std::string previous_;
    bool ok_ = false;
};

inline double seconds_of(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Runs `work` in a child process, which starts with none of the program's state and whose CPU time
// starts at zero, as a launched program does; the child hands back its result, a plain struct,
// through a pipe. A value-initialised result when the child fails.
template <typename Work>
auto in_fresh_process(Work work) -> decltype(work()) {
    using result = decltype(work());
    static_assert(std::is_trivially_copyable_v<result>);
    int channel[2];
    if (pipe(channel) != 0) return result{};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const result r = work();
        if (write(channel[1], &r, sizeof r) != sizeof r) _exit(1);
        _exit(0);
    }
    close(channel[1]);
    result r{};
    if (child < 0 || read(channel[0], &r, sizeof r) != sizeof r) r = result{};
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return r;
}
