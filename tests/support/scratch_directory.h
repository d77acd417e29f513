#pragma once
// An empty directory of the test's own as the current directory, since the program reads and writes
// relative to the directory it runs in; the previous one comes back and the directory goes after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

class scratch_directory {
  public:
    explicit scratch_directory(const std::string& prefix) {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer)) previous_ = buffer;
        path_ = std::filesystem::path(testing::TempDir()) / (prefix + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        EXPECT_EQ(chdir(path_.c_str()), 0);
    }
    ~scratch_directory() {
        EXPECT_EQ(chdir(previous_.c_str()), 0);
        std::filesystem::remove_all(path_);
    }
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::string previous_;
};
