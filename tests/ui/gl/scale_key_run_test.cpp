// Kovalu on a copy of the default data set: a far view of a new target, then the key T and the
// scale change to the target's viewing distance, with a capture of the view before and after.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "platform/messages.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "script/exec_calls.h"
#include "script/mode_commands.h"
#include "script/object_table.h"
#include "support/program_run.h"

namespace {

using namespace std::chrono_literals;

class ScaleKeyRun : public data_copy_run {
  protected:
    ScaleKeyRun() : data_copy_run("kvl_scale_key_run") {}
};

// The next frame saved as capture.png, kept under `name`, and copied into the directory that
// KVL_KEEP_CAPTURES names, when it is set, for a look at the two views.
bool capture_view(const std::string& name) {
    std::filesystem::remove("capture.png");
    exec_command_no_param(COMMAND_CAPTURE_SCREEN);
    invalidate_window(main_window);
    if (!wait_for([] { return std::filesystem::exists("capture.png"); }, 30s)) return false;
    std::this_thread::sleep_for(200ms);
    std::filesystem::rename("capture.png", name);
    if (const char* keep = std::getenv("KVL_KEEP_CAPTURES"))
        std::filesystem::copy_file(name, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    return true;
}

struct run_result {
    bool finished = false;
    std::string ran_out;  // the wait that ran out, if one did
    int target = -1;
    double distance_before = 0, distance_after = 0, viewing_distance = 0;
};

TEST_F(ScaleKeyRun, TAfterSetTargetMovesTheViewToTheTarget) {
    run_result seen;
    const int result = run_kovalu_driven([&seen] {
        if (wait_while_running(
                [] { return main_window.load() != nullptr && find_object_index("PLNT_JUPITER") >= 0; },
                120s)) {
            seen.target = find_object_index("PLNT_JUPITER");
            exec_mode_option(MODE_MAIN, MODE_MAIN_SPACE);
            exec_mode_option(TARGET, seen.target);
            exec_double_command(COMMAND_SET_SCALE, 1e-3);
            std::this_thread::sleep_for(500ms);
            const auto distance = [&seen] {
                const camera_state c = get_scene_camera();
                return (c.position - object_view_point(seen.target)).norm();
            };
            capture_view("before.png");
            seen.distance_before = distance();
            seen.viewing_distance = object_view_distance(seen.target);
            post_to_main_window(message_kind::key_down, 'T');
            post_to_main_window(message_kind::key_up, 'T');
            // The change lasts 2.1 s (|ln(to / from)| / 4.6) however long a frame takes.
            if (!wait_for([] { return scale_transition.scale_change_running; }, 30s))
                seen.ran_out = "the key T started no scale change in 30 s";
            else if (!wait_for([] { return !scale_transition.scale_change_running; }, 60s))
                seen.ran_out = "the scale change did not end in 60 s";
            std::this_thread::sleep_for(500ms);
            capture_view("after.png");
            seen.distance_after = distance();
            seen.finished = true;
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.finished) << "the window and Jupiter did not come in 120 s";
    EXPECT_EQ(seen.ran_out, "");
    EXPECT_GT(seen.distance_before, 100 * seen.distance_after);
    EXPECT_NEAR(current_scale(), seen.viewing_distance, seen.viewing_distance * 1e-9);
}

}  // namespace
