// Kovalu run whole on a copy of the default data set, then the disk fills: a capture (C), a cube
// capture (Shift+C), a frame sequence of a command file, a quick save (Ctrl+S) and the save-state
// dialog's write each fail with one line naming the file and the reason, leave every earlier file
// byte for byte and no cut-off one, and the program goes on drawing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "display/frame_output.h"
#include "formats/command_ids.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "platform/task_queue.h"
#include "platform/window.h"
#include "scene/frame_recording.h"
#include "scene/state_file.h"
#include "script/exec_calls.h"
#include "support/drawn_frame.h"
#include "support/full_disk.h"
#include "support/program_run.h"
#include "support/stderr_pipe.h"
#include "support/text_stream.h"
#include "ui/dialogs.h"

namespace {

using namespace std::chrono_literals;

class FullDiskRun : public data_copy_run {
  protected:
    FullDiskRun() : data_copy_run("kvl_full_disk_run") {}
};

std::set<std::string> files_here() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename());
    return names;
}

void press(int virtual_key) {
    post_to_main_window(message_kind::key_down, virtual_key);
    post_to_main_window(message_kind::key_up, virtual_key);
}

struct full_disk_outcome {
    bool started = false;
    std::map<std::string, bool> reported;  // each expected line, and whether it came
    bool recording_ended = false;
    bool drawn_after = false;
};

TEST_F(FullDiskRun, EverySaveLeavesTheEarlierFileAndTheProgramGoesOn) {
    const std::map<std::string, std::string> earlier = {
        {"capture.png", "an earlier capture"},
        {"capture__posx.png", "an earlier cube face"},
        {"output_frames_000.png", "an earlier frame"},
        {"state.kvd", "an earlier state"},
    };
    for (const auto& [name, bytes] : earlier) std::ofstream(name, std::ios::binary) << bytes;
    std::ofstream("frames.kvd") << "DefSequence[FRAMES]\n"
                                   "\tSetOutputFramesParams(\"W: 64\", \"H: 48\")\n"
                                   "\tOutputFrames(0, 1)\n"
                                   "DefCommandSet[STATE]\n"
                                   "\tStartSequence(FRAMES)\n";
    const std::set<std::string> files_before = files_here();
    const std::string frames_path = (scratch_.path() / "frames.kvd").string();

    stderr_pipe printed;
    full_disk_outcome outcome;
    const int result = run_kovalu_driven([&] {
        if (first_frame_drawn(drawn_date())) {
            outcome.started = true;
            const full_disk disk(0);
            const auto expect_line = [&](const std::string& line) {
                outcome.reported[line] = printed.wait_for(line, 120s);
            };
            press('C');
            expect_line("The capture could not be saved to capture.png: File too large\n");
            post_to_main_window(message_kind::key_down, vk_shift);
            press('C');
            post_to_main_window(message_kind::key_up, vk_shift);
            expect_line("The cube capture could not be saved to capture__posx.png: File too large\n");
            post_main_thread_task([frames_path] { load_command_file(frames_path); });
            expect_line("Frame 0 could not be saved to output_frames_000.png: File too large; the recording "
                        "goes on\n");
            outcome.recording_ended =
                wait_for([] { return !recording_active(); }, 120s);  // frame 1 refused too
            set_key_down(vk_lcontrol, true);
            post_to_main_window(message_kind::key_down, vk_control);
            press('S');
            post_to_main_window(message_kind::key_up, vk_control);
            expect_line("The state could not be saved to state_0.kvd: File too large\n");
            set_key_down(vk_lcontrol, false);
            post_main_thread_task([] { write_state_file("state.kvd"); });  // what the save-state dialog does
            expect_line("The state could not be saved to state.kvd: File too large\n");
            // A frame after all that shows a time set after it.
            constexpr double later = 2460400.5;
            exec_double_command(COMMAND_SET_TIME, later);
            invalidate_window(main_window);
            outcome.drawn_after = wait_for([] { return std::abs(drawn_date() - later) < 0.01; }, 60s);
        }
    });

    ASSERT_TRUE(outcome.started) << "no frame was drawn";
    for (const auto& [line, came] : outcome.reported) EXPECT_TRUE(came) << "never printed: " << line;
    EXPECT_TRUE(outcome.recording_ended) << "the frame sequence never ended";
    EXPECT_TRUE(outcome.drawn_after) << "no frame was drawn after the failed saves";
    EXPECT_EQ(result, 0);
    for (const auto& [name, bytes] : earlier) EXPECT_EQ(file_bytes(name), bytes) << name;
    for (const std::string& name : files_here())
        EXPECT_TRUE(files_before.contains(name)) << "a new file, whole or cut off: " << name;
}

}  // namespace
