#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/single_instance.h"
#include "platform/task_queue.h"
#include "support/scoped_env.h"
#include "support/second_copy.h"

namespace {

namespace fs = std::filesystem;

// The second copy (support/second_copy.h) is this test binary with the variable below naming the
// lock: before any test it asks for the lock and ends with 0 when told that another copy holds it.
constexpr char second_copy_variable[] = "KVL_TEST_SECOND_INSTANCE";

[[maybe_unused]] const bool second_copy_ran = [] {
    const char* name = std::getenv(second_copy_variable);
    if (!name) return false;
    _exit(check_single_instance(name, {}) == instance_check::another_instance ? 0 : 1);
}();

std::string unique_name(const char* what) {
    return std::string("KovaluTest") + what + "-" + std::to_string(getpid());
}

// A private runtime directory, so that tests never meet a running Kovalu or each other.
class SingleInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime_ = fs::temp_directory_path() /
                   unique_name(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(runtime_);
        env_.emplace("XDG_RUNTIME_DIR", runtime_.c_str());
    }
    void TearDown() override {
        env_.reset();
        fs::remove_all(runtime_);
    }

    fs::path runtime_;
    std::optional<scoped_env> env_;
};

// Asks `done` every millisecond until it answers true or `limit` passes; its last answer.
template <typename Done>
bool poll_until(Done done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the main thread's task queue until the flag is set or a generous limit passes.
bool serve_main_thread_until(const std::atomic<bool>& flag) {
    return poll_until(
        [&] {
            run_main_thread_tasks();
            return flag.load();
        },
        std::chrono::seconds(10));
}

TEST_F(SingleInstance, SecondProcessIsToldAndRaisesTheFirst) {
    const std::string name = unique_name("Lock");
    static std::atomic<bool> raised{false};
    static std::atomic<bool> raised_on_main{false};
    raised = false;
    ASSERT_EQ(check_single_instance(name,
                                    [] {
                                        raised_on_main = is_main_thread();
                                        raised = true;
                                    }),
              instance_check::first_instance);
    EXPECT_TRUE(fs::exists(runtime_ / (name + ".lock")));
    EXPECT_EQ(check_single_instance(name, {}), instance_check::first_instance)
        << "asking again in the same process";

    const pid_t child = start_second_copy(second_copy_variable, name);
    ASSERT_GT(child, 0);
    EXPECT_EQ(wait_for_exit(child, std::chrono::minutes(1)), 0) << "-2: the second process never ended";
    EXPECT_TRUE(serve_main_thread_until(raised));
    EXPECT_TRUE(raised_on_main);
}

TEST_F(SingleInstance, UnusableLockFileMeansCarryingOnAsTheFirst) {
    const std::string name = unique_name("Blocked");
    fs::create_directories(runtime_ / (name + ".lock"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(check_single_instance(name, {}), instance_check::first_instance);
    const std::string note = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(note.find("running as the first instance"), std::string::npos) << note;
}

TEST(SingleInstancePath, RuntimeDirectoryElseTmpWithTheUserId) {
    const std::string uid = std::to_string(getuid());
    {
        scoped_env env("XDG_RUNTIME_DIR", "/tmp");
        EXPECT_EQ(instance_lock_path("KovaluMutexObject"), "/tmp/KovaluMutexObject.lock");
    }
    for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/dir", "/no/such/dir"}) {
        scoped_env env("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(instance_lock_path("KovaluMutexObject"), "/tmp/KovaluMutexObject-" + uid + ".lock");
    }
    scoped_env env("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(instance_lock_path("a/../b"), "/tmp/a_.._b-" + uid + ".lock");
}

}  // namespace
