#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/application.h"
#include "display/scene_rendering.h"
#include "formats/version.h"
#include "platform/menu_bar.h"
#include "platform/task_queue.h"
#include "shell_test_support.h"
#include "support/second_copy.h"

namespace {

using std::chrono::steady_clock;

// A second copy of the program is this test binary run again with the variable below set: before any
// test, it runs kovalu_main in the directory the variable names, writes the calls it made and the
// marks of how far it came to "calls.txt" and ends with kovalu_main's result.
constexpr char copy_directory_variable[] = "KVL_TEST_KOVALU_COPY_DIR";

class kovalu_copy : public testing::Environment {
  public:
    void SetUp() override {
        const char* directory = std::getenv(copy_directory_variable);
        if (!directory) return;
        if (chdir(directory) != 0) _exit(2);
        std::atomic<bool> ended = false;
        menu_handle bar = no_menu;
        std::thread closer([&ended, &bar] {
            if (!wait_for_first_frame(ended)) return;
            record("frame drawn");
            bar = window_menu(main_window);
            message close;
            close.window = main_window;
            close.kind = message_kind::close;
            post_message(close);
        });
        const char* arguments[] = {"kovalu", "-icopy.ini"};
        const int result = kovalu_main(2, arguments);
        ended = true;
        closer.join();
        std::ofstream calls("calls.txt");
        for (const std::string& call : recorded_calls()) calls << call << "\n";
        if (draw_window_scene_count(0) > 0) calls << "draw windows set up\n";
        if (!version_title.empty()) calls << "version title\n";
        if (bar != no_menu && !menu_exists(bar)) calls << "menu bar released\n";
        calls.close();
        _exit(result);
    }
};

testing::Environment* const copy_environment = testing::AddGlobalTestEnvironment(new kovalu_copy);

// This process stands for the first copy; each test gets a runtime directory of its own, so that it
// never meets a running Kovalu or another test.
class SingleInstanceRun : public ShellDirectory {
  protected:
    void SetUp() override {
        ShellDirectory::SetUp();
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) previous_runtime_ = runtime;
        setenv("XDG_RUNTIME_DIR", directory_.c_str(), 1);
    }
    void TearDown() override {
        if (previous_runtime_)
            setenv("XDG_RUNTIME_DIR", previous_runtime_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        ShellDirectory::TearDown();
    }
    // Starts the copy; its exit code (-2 when it did not end within the limit).
    int run_copy(std::chrono::seconds limit) {
        // The filter only has to pick some test for the environment to be set up.
        const pid_t copy = start_second_copy(copy_directory_variable, directory_.string(),
                                             {"--gtest_filter=SingleInstanceRun.*"});
        return copy > 0 ? wait_for_exit(copy, limit) : -1;
    }
    std::vector<std::string> copy_calls() {
        std::ifstream in("calls.txt");
        std::vector<std::string> calls;
        for (std::string line; std::getline(in, line);) calls.push_back(line);
        return calls;
    }
    std::optional<std::string> previous_runtime_;

    static bool contains(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

TEST_F(SingleInstanceRun, ASecondCopyAsksTheFirstToRaiseItsWindowAndEnds) {
    ASSERT_TRUE(check_single_instance());
    write_settings("copy.ini", false, "");
    EXPECT_EQ(run_copy(std::chrono::seconds(20)), 0);
    const std::vector<std::string> calls = copy_calls();
    EXPECT_TRUE(contains(calls, "draw windows set up")) << "start-up ran up to the check";
    EXPECT_FALSE(contains(calls, "version title")) << "and not past it";

    // The raise request reaches this process's main thread.
    int tasks = 0;
    const auto end = steady_clock::now() + std::chrono::seconds(5);
    while (tasks == 0 && steady_clock::now() < end) {
        tasks = run_main_thread_tasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(tasks, 0);
}

TEST_F(SingleInstanceRun, WithMultipleLaunchBothRun) {
    ASSERT_TRUE(check_single_instance());
    write_settings("copy.ini", true, "");
    EXPECT_EQ(run_copy(std::chrono::seconds(60)), 0);
    const std::vector<std::string> calls = copy_calls();
    EXPECT_TRUE(contains(calls, "frame drawn")) << "the copy painted its window";
    EXPECT_TRUE(contains(calls, "menu bar released")) << "and shut down";
}

}  // namespace
