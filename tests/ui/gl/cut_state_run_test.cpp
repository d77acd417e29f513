// Kovalu on a copy of the default data set: Saturn's view saved with Ctrl+S, the planetarium brought
// back (F2), and the saved file, cut at the line end after its main mode, loaded through the load
// dialog as a user types its name. The file is named as not whole and the planetarium on the screen
// stays as it was; the whole file, loaded the same way, brings Saturn's view back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "formats/modes.h"
#include "platform/dialogs.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"
#include "support/screen_picture.h"
#include "support/stderr_pipe.h"
#include "support/text_stream.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

// Late morning at the landing site: the planetarium's day sky and Saturn's view in space share few
// pixels, as a night sky and space do not.
class CutStateRun : public x_input_run {
  protected:
    CutStateRun() : x_input_run("kvl_cut_state_run", "2026/12/16 02:00:0.0") {}
};

// The share of the window's pixels (every other row and column) that kept their level.
double share_unchanged(const picture& a, const picture& b) {
    int all = 0, same = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2) {
            ++all;
            if (std::abs(a.level(x, y) - b.level(x, y)) <= 16) ++same;
        }
    return all > 0 ? double(same) / all : 0;
}

struct screen_after {
    bool loaded = false;
    picture shown;
};

// The file's name typed into the load dialog as it opens, then Enter; the screen once the frames
// after it are drawn.
screen_after load_through_dialog(const std::string& name, const window_geometry& g) {
    screen_after seen;
    post_to_main_window(message_kind::command, MENU_ID_LOAD_COMMANDS);
    if (!wait_for([] { return open_dialog_count() == 1; }, 60s)) return seen;
    xdotool("type --delay 30 " + name);
    std::this_thread::sleep_for(1s);
    xdotool("key Return");
    seen.loaded = wait_for([] { return open_dialog_count() == 0; }, 60s);
    settle();
    std::this_thread::sleep_for(1s);
    settle();
    read_screen(g, seen.shown);
    return seen;
}

// The file up to the line end after the first line that holds `text`.
std::string cut_after_line_with(const std::string& bytes, const std::string& text) {
    const size_t at = bytes.find(text);
    return at == std::string::npos ? std::string() : bytes.substr(0, bytes.find('\n', at) + 1);
}

TEST_F(CutStateRun, ASavedStateCutAtALineEndIsNamedAndLeavesTheViewAsItWas) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool focused = false, saved = false;
    picture saturn, planetarium;
    int mode_after_cut = -1, mode_after_whole = -1;
    screen_after cut, whole;
    std::string printed;
    {
        stderr_pipe pipe;
        const int result = run_kovalu_focused(focused, [&] {
            const window_geometry g = geometry_of(kovalu_window());
            press_function_key(6);
            settle();
            xdotool("key ctrl+s");
            saved = wait_for([] { return file_bytes("state.kvd").ends_with("---\n"); }, 60s);
            read_screen(g, saturn);
            std::ofstream("cut.kvd", std::ios::binary)
                << cut_after_line_with(file_bytes("state.kvd"), "SetMainMode(");
            press_function_key(2);
            settle();
            read_screen(g, planetarium);
            cut = load_through_dialog("cut.kvd", g);
            mode_after_cut = get_mode(MODE_MAIN);
            whole = load_through_dialog("state.kvd", g);
            mode_after_whole = get_mode(MODE_MAIN);
        });
        EXPECT_EQ(result, 0);
        printed = pipe.text();
    }
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(saved) << "Ctrl+S wrote no whole state";
    EXPECT_LT(share_unchanged(saturn, planetarium), 0.9) << "F2 left Saturn's view on the screen";
    EXPECT_TRUE(cut.loaded) << "the load dialog did not close";
    EXPECT_NE(printed.find("/cut.kvd: it begins as a saved state but lacks the line \"//---  End of Kovalu "
                           "Command Definition File  ---\" that ends one"),
              std::string::npos)
        << printed;
    EXPECT_EQ(mode_after_cut, MODE_MAIN_PLANETARIUM);
    EXPECT_GT(share_unchanged(planetarium, cut.shown), 0.97) << "the cut file changed the view";
    EXPECT_TRUE(whole.loaded) << "the load dialog did not close";
    EXPECT_EQ(mode_after_whole, MODE_MAIN_SPACE);
    EXPECT_GT(share_unchanged(saturn, whole.shown), 0.97)
        << "the whole file did not bring Saturn's view back";
}

}  // namespace
