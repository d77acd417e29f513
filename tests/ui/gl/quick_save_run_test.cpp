#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;

// Kovalu on a copy of the default data set, its settings changed only to allow a second copy.
class QuickSaveRun : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy(std::string(KVL_SOURCE_DIR) + "/data", scratch_.path(),
                              std::filesystem::copy_options::recursive);
        std::ifstream in("kovalu.ini");
        std::stringstream settings;
        settings << in.rdbuf();
        std::ofstream("run.ini") << std::regex_replace(settings.str(), std::regex("MultipleLaunch=0"),
                                                       "MultipleLaunch=1");
    }

    scratch_directory scratch_{"kvl_quick_save_run"};
};

void post_to_main_window(message_kind kind, int virtual_key) {
    message m;
    m.window = main_window;
    m.kind = kind;
    m.wparam = uintptr_t(virtual_key);
    post_message(m);
}

bool wait_for(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The keys go through the window procedure as the platform layer delivers them.
TEST_F(QuickSaveRun, CtrlSWritesTheStateIntoTheDataDirectory) {
    std::atomic<bool> saved = false;
    std::thread user([&saved] {
        if (wait_for([] { return main_window.load() != nullptr; }, 120s)) {
            set_key_down(vk_lcontrol, true);
            post_to_main_window(message_kind::key_down, vk_control);
            post_to_main_window(message_kind::key_down, 'S');
            post_to_main_window(message_kind::key_up, 'S');
            post_to_main_window(message_kind::key_up, vk_control);
            saved = wait_for([] { return std::filesystem::exists("state.kvd"); }, 30s);
            set_key_down(vk_lcontrol, false);
        }
        if (main_window.load()) post_to_main_window(message_kind::close, 0);
    });
    const char* arguments[] = {"kovalu", "-irun.ini"};
    const int result = kovalu_main(2, arguments);
    user.join();
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(saved);
    std::ifstream state("state.kvd");
    std::string first, blank, block;
    std::getline(state, first);
    std::getline(state, blank);
    std::getline(state, block);
    EXPECT_EQ(first, "//---  Kovalu Command Definition File  (Ver. 1.7.4)  ---");
    EXPECT_EQ(block, "DefCommandSet[STATE]");
}

}  // namespace
