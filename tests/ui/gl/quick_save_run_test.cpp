/*
 * Runs the program on a copy of the data, waits up to 120 s for its main window, posts the key
 * messages of Ctrl+S to it, and waits up to 30 s for state.kvd to appear. The file's first, second
 * and fourth lines must then match a fixed header, an end-line note and the STATE command set.
 */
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
#include "support/program_run.h"

namespace {

using namespace std::chrono_literals;

class QuickSaveRun : public data_copy_run {
  protected:
    QuickSaveRun() : data_copy_run("kvl_quick_save_run") {}
};

// The keys go through the window procedure as the platform layer delivers them.
TEST_F(QuickSaveRun, CtrlSWritesTheStateIntoTheDataDirectory) {
    std::atomic<bool> saved = false;
    const int result = run_kovalu_driven([&saved] {
        if (wait_while_running([] { return main_window.load() != nullptr; }, 120s)) {
            // Left Control stays marked as down through the posted messages and the wait, so that
            // S is read with Control; it is released only once the file appears or the wait runs
            // out.
            set_key_down(vk_lcontrol, true);
            post_to_main_window(message_kind::key_down, vk_control);
            post_to_main_window(message_kind::key_down, 'S');
            post_to_main_window(message_kind::key_up, 'S');
            post_to_main_window(message_kind::key_up, vk_control);
            saved = wait_for([] { return std::filesystem::exists("state.kvd"); }, 30s);
            set_key_down(vk_lcontrol, false);
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(saved);
    std::ifstream state("state.kvd");
    std::string first, mark, blank, block;
    std::getline(state, first);
    std::getline(state, mark);
    // The third line is read only to step past it and is not checked.
    std::getline(state, blank);
    std::getline(state, block);
    EXPECT_EQ(first, "//---  Kovalu Command Definition File  (Ver. 1.7.4)  ---");
    EXPECT_EQ(mark, "//---  Whole when it ends with its end line  ---");
    EXPECT_EQ(block, "DefCommandSet[STATE]");
}

}  // namespace
