// The real program on a copy of the default data set, on an X server of the test's own that is killed
// while a dialog is open or while a message box is up in the window, waiting for its answer: the
// program ends at once with one line that says why, and leaves no process behind. Before the fix a
// box ran in a child process of its own, which ran the static destructors of its parent and waited
// for a timer thread it does not have, and the program waited for the child; a display machine
// waiting for its controller never noticed.
#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/private_x_display.h"
#include "support/program_run.h"
#include "support/screen_picture.h"
#include "support/top_windows.h"
#include "support/window_box.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

class LostDisplayRun : public data_copy_run {
  protected:
    LostDisplayRun() : data_copy_run("kvl_lost_display_run") {}
};

// The state letter of /proc/PID/stat ('Z' for a zombie) and the parent's id; nothing once it is gone.
struct process_state {
    char state = '?';
    pid_t parent = 0;
};
std::optional<process_state> state_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) return std::nullopt;
    process_state s;
    std::istringstream rest(line.substr(name_end + 1));
    rest >> s.state >> s.parent;
    return s;
}

std::vector<pid_t> children_of(pid_t parent) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        if (const std::optional<process_state> s = state_of(pid); s && s->parent == parent)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

bool ended(pid_t pid) {
    const std::optional<process_state> s = state_of(pid);
    return !s || s->state == 'Z';
}

struct lost_case {
    const char* name;
    // False when the state was never reached: given the window and the screen file of its X server.
    std::function<bool(const std::string&, const std::string&)> reach;
};

const lost_case cases[] = {
    {"the load dialog open",
     [](const std::string& window, const std::string& screen) {
         const window_geometry g = geometry_of(window);
         picture closed;
         if (!read_screen(g, closed, screen)) return false;
         xdotool("key ctrl+o");
         return wait_for([&] { return dialog_on_screen(g, closed, screen); }, 30s);
     }},
    {"the box \"File not found\" up",
     [](const std::string& window, const std::string& screen) {
         xdotool("key ctrl+o");
         std::this_thread::sleep_for(3s);
         xdotool("type --delay 50 nothere");
         xdotool("key Return");
         return wait_for([&] { return box_on_screen(window, screen).has_value(); }, 30s);
     }},
    {"the quit question up, the program waiting for its answer",
     [](const std::string& window, const std::string& screen) {
         xdotool("key Escape");
         return wait_for([&] { return box_on_screen(window, screen).has_value(); }, 30s);
     }},
};

TEST_F(LostDisplayRun, AnXServerThatGoesAwayEndsTheProgramAndItsBox) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    for (const lost_case& c : cases) {
        SCOPED_TRACE(c.name);
        private_x_display screen;  // DISPLAY names it while it lives
        ASSERT_TRUE(screen.ready()) << "no Xvfb of its own";
        std::string window;
        const std::unique_ptr<kovalu_process> started = kovalu_with_boxes_on_screen(window);
        kovalu_process& kovalu = *started;
        ASSERT_FALSE(window.empty()) << "the first frame never showed: " << kovalu.log();
        ASSERT_TRUE(c.reach(window, screen.screen_file())) << "never reached: " << kovalu.log();
        const std::vector<pid_t> children = children_of(kovalu.pid());
        screen.kill_server();
        const std::optional<std::string> line = kovalu.wait_for_line("X connection to ", 30);
        EXPECT_TRUE(line && line->ends_with(" broken: Kovalu ends")) << kovalu.log();
        EXPECT_EQ(kovalu.exit_code(30), 1) << "it did not end: " << kovalu.log();
        for (const pid_t child : children)
            EXPECT_TRUE(wait_for([child] { return ended(child); }, 30s)) << "process " << child << " stayed";
    }
}

// A display machine waiting for its controller reads no input meanwhile, yet it ends as well.
TEST_F(LostDisplayRun, AnXServerThatGoesAwayEndsAWaitingDisplayMachine) {
    KVL_NEED(default_data_built("."), "the default data set");
    std::ifstream in("run.ini");
    std::stringstream settings;
    settings << in.rdbuf();
    std::string text = settings.str();
    const size_t at = text.find("NetworkMode=0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 13, "NetworkMode=1\nPort=0");
    write_text("display.ini", text);
    private_x_display screen;
    ASSERT_TRUE(screen.ready()) << "no Xvfb of its own";
    kovalu_process kovalu(".", "", "display.ini", "0");
    ASSERT_TRUE(kovalu.wait_for_line("Display machine listening", 600).has_value()) << kovalu.log();
    std::this_thread::sleep_for(2s);
    screen.kill_server();
    const std::optional<std::string> line = kovalu.wait_for_line("X connection to ", 30);
    EXPECT_TRUE(line && line->ends_with(" broken: Kovalu ends")) << kovalu.log();
    EXPECT_EQ(kovalu.exit_code(30), 1) << "it did not end: " << kovalu.log();
}

}  // namespace
