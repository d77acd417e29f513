#pragma once
// A kovalu process of the build tree run in a directory of its own with a settings file, its stderr
// read line by line: the program as a user starts it, for the tests of whole machines and runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// The build tree, where the tests start (before any test changes the current directory).
inline const std::filesystem::path build_tree = std::filesystem::current_path();

class kovalu_process {
  public:
    // `directory` holds the settings file; the binary is the build tree's. Dialogs are off unless
    // the switch's value says otherwise.
    explicit kovalu_process(const std::filesystem::path& directory, const std::string& state_archive = "",
                            const std::string& settings = "kovalu.ini", const char* no_dialogs = "1") {
        const std::string binary = (build_tree / "kovalu").string();
        const std::string option = "-i" + settings;
        int err[2];
        if (pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(err[1], 2);
            close(err[0]);
            close(err[1]);
            if (chdir(directory.c_str()) != 0) _exit(127);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            setenv("KOVALU_NO_DIALOGS", no_dialogs, 1);
            if (!state_archive.empty()) setenv("KOVALU_STATE_ARCHIVE", state_archive.c_str(), 1);
            execl(binary.c_str(), binary.c_str(), option.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(err[1]);
        stderr_ = err[0];
        fcntl(stderr_, F_SETFL, O_NONBLOCK);
    }
    ~kovalu_process() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_ >= 0) close(stderr_);
    }
    kovalu_process(const kovalu_process&) = delete;
    kovalu_process& operator=(const kovalu_process&) = delete;

    bool running() {
        if (pid_ <= 0 || exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = status;
            return false;
        }
        return true;
    }
    // The exit code, waiting up to `seconds`; nothing when it did not end normally in time.
    std::optional<int> exit_code(int seconds) {
        for (int i = 0; i < seconds * 100 && running(); ++i) usleep(10000);
        if (running() || !WIFEXITED(status_)) return std::nullopt;
        return WEXITSTATUS(status_);
    }
    // The signal that ended the process, waiting up to `seconds`; nothing when it ran on or exited.
    std::optional<int> ending_signal(int seconds) {
        for (int i = 0; i < seconds * 100 && running(); ++i) usleep(10000);
        if (running() || !WIFSIGNALED(status_)) return std::nullopt;
        return WTERMSIG(status_);
    }
    // True once the process has stopped itself (SIGSTOP), waiting up to `seconds` and reading its
    // stderr meanwhile, so that a long report never blocks it; false when it ended or ran on.
    bool wait_stopped(int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (pid_ > 0 && !exited_ && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
                if (WIFSTOPPED(status)) return true;
                exited_ = true;
                status_ = status;
                break;
            }
            read_some(10);
        }
        return false;
    }
    pid_t pid() const { return pid_; }
    void signal(int number) {
        if (running()) kill(pid_, number);
    }
    // The rest of the first stderr line that starts with `prefix`, waiting up to `seconds`.
    std::optional<std::string> wait_for_line(const std::string& prefix, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            size_t newline;
            while ((newline = buffer_.find('\n')) != std::string::npos) {
                const std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                log_ += line + "\n";
                if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
            }
            if (!read_some(100) && !running()) break;
        }
        return std::nullopt;
    }
    // What the process wrote to stderr so far.
    const std::string& log() {
        while (read_some(0)) {
        }
        log_ += buffer_;
        buffer_.clear();
        return log_;
    }

  private:
    bool read_some(int timeout_ms) {
        pollfd p{stderr_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) return false;
        char chunk[4096];
        const ssize_t got = read(stderr_, chunk, sizeof chunk);
        if (got <= 0) return false;
        buffer_.append(chunk, size_t(got));
        return true;
    }

    pid_t pid_ = -1;
    int stderr_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string buffer_, log_;
};

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}
