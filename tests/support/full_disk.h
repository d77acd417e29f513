#pragma once
// A file system as full as a test wants, for the writers that must survive one. A small tmpfs cannot
// be mounted without privileges, so the process's file-size limit stands in: every write that would
// take a file past `bytes_left` fails with EFBIG ("File too large"), as a full disk fails with ENOSPC,
// and the signal that limit raises is ignored, as the writers expect a failed write and nothing else.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

class full_disk {
  public:
    explicit full_disk(rlim_t bytes_left) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes_left;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~full_disk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    full_disk(const full_disk&) = delete;
    full_disk& operator=(const full_disk&) = delete;

  private:
    rlimit saved_{};
    void (*previous_handler_)(int) = SIG_DFL;
};
