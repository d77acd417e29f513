#pragma once
// What the code under test writes to stderr, read through a pipe: a capture file would be cut off by
// a full_disk limit. A thread drains the pipe so that no writer blocks; the text is passed on to the
// real stderr at the end, so that a failing test still shows it.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

class stderr_pipe {
  public:
    stderr_pipe() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(fds[1], 2);
        close(fds[1]);
        read_end_ = fds[0];
        reader_ = std::thread([this] { drain(); });
    }
    ~stderr_pipe() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);  // the pipe's last write end goes: the reader sees its end
        reader_.join();
        close(read_end_);
        [[maybe_unused]] const ssize_t n = write(saved_, text_.data(), text_.size());
        close(saved_);
    }
    stderr_pipe(const stderr_pipe&) = delete;
    stderr_pipe& operator=(const stderr_pipe&) = delete;

    // All that was written to stderr before the call: a mark written after it comes through the pipe
    // behind it, so the reader has taken the whole text once the mark is there.
    std::string text() {
        if (saved_ < 0) return text_;
        std::fflush(stderr);
        const std::string mark = "\x01stderr_pipe " + std::to_string(++marks_) + "\x01";
        [[maybe_unused]] const ssize_t n = write(2, mark.data(), mark.size());
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(60),
                          [&] { return text_.find(mark) != std::string::npos; });
        if (const size_t at = text_.find(mark); at != std::string::npos) text_.erase(at, mark.size());
        return text_;
    }
    // Waits until the text holds `part`; false when it did not come within `limit`.
    bool wait_for(const std::string& part, std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return text_.find(part) != std::string::npos; });
    }

  private:
    void drain() {
        char buffer[4096];
        for (ssize_t n; (n = read(read_end_, buffer, sizeof buffer)) > 0;) {
            const std::lock_guard lock(mutex_);
            text_.append(buffer, size_t(n));
            arrived_.notify_all();
        }
    }

    int saved_ = -1, read_end_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string text_;
    int marks_ = 0;
};
