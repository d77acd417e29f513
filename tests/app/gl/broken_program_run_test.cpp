// Kovalu run whole on a copy of the default data set whose program's command file is missing or
// junk: one line names the file and what is wrong, and the built-in view is drawn in place of a black
// window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/main_window.h"
#include "display/screen_capture.h"
#include "formats/command_ids.h"
#include "gfx/image.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "script/exec_calls.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/picture_files.h"
#include "support/program_run.h"
#include "support/stderr_pipe.h"

namespace {

using namespace std::chrono_literals;

// Local noon at the default landing site (Tokyo, 03:00 UTC on 21 June 2024): a view that is drawn
// shows a lit sky and ground, a view that is not stays black.
constexpr double TOKYO_NOON = 2460482.625;

class BrokenProgramRun : public default_data_copy_run {
  protected:
    BrokenProgramRun() : default_data_copy_run("kvl_broken_program_run") {}
};

struct run_outcome {
    bool drawn = false;
    bool captured = false;
    double lit_share = 0;  // of the captured pixels, those brighter than a dim grey
};

double lit_share(const image& im) {
    size_t lit = 0;
    const size_t pixels = size_t(im.width) * size_t(im.height);
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = im.data + i * size_t(im.channels);
        lit += (p[0] + p[1] + p[2]) / 3 > 40;
    }
    return pixels ? double(lit) / double(pixels) : 0;
}

bool read_picture(image& im) {
    try {
        return read_picture_file(im, "capture.png");
    } catch (const img_err&) {
        return false;
    }
}

run_outcome run_and_capture() {
    run_outcome outcome;
    const int result = run_kovalu_driven([&outcome, stale = drawn_date()] {
        outcome.drawn = first_frame_drawn(stale);
        if (outcome.drawn) {
            exec_double_command(COMMAND_SET_TIME, TOKYO_NOON);
            // The sky's light is worked out beside the frames: a few frames let it arrive.
            image im;
            for (int frame = 0; frame < 4; ++frame) {
                std::filesystem::remove("capture.png");
                exec_command_no_param(COMMAND_CAPTURE_SCREEN);
                invalidate_window(main_window);
                // The file is written after the frame took the capture: it is whole once it reads.
                outcome.captured = wait_for([] { return !capture_pending(); }, 120s) &&
                                   wait_for([&im] { return read_picture(im); }, 120s);
                std::this_thread::sleep_for(500ms);
            }
            if (outcome.captured) outcome.lit_share = lit_share(im);
        }
    });
    EXPECT_EQ(result, 0);
    return outcome;
}

void expect_line_and_view(const std::string& printed, const std::string& line, const run_outcome& outcome) {
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
    EXPECT_NE(
        printed.find("The program \"Journey through the Universe\" defines no INIT command set: the built-in "
                     "default view is shown\n"),
        std::string::npos)
        << printed;
    ASSERT_TRUE(outcome.drawn) << "no frame was drawn";
    ASSERT_TRUE(outcome.captured) << "no capture was written";
    EXPECT_GT(outcome.lit_share, 0.2) << "the view stayed dark";
}

TEST_F(BrokenProgramRun, AMissingCommandFileIsNamedAndTheBuiltInViewDrawn) {
    std::filesystem::remove("program/universe.kvd");
    run_outcome outcome;
    std::string printed;
    {
        stderr_pipe pipe;
        outcome = run_and_capture();
        printed = pipe.text();
    }
    expect_line_and_view(
        printed, "universe.kvd: No such file or directory: the program's command sets in it are missing\n",
        outcome);
}

TEST_F(BrokenProgramRun, AJunkCommandFileIsNamedAndTheBuiltInViewDrawn) {
    std::ofstream("program/universe.kvd", std::ios::binary | std::ios::trunc)
        << std::string(2000, '\x9C') << "\n\x01((\n"
        << std::string(500, 'z');
    run_outcome outcome;
    std::string printed;
    {
        stderr_pipe pipe;
        outcome = run_and_capture();
        printed = pipe.text();
    }
    expect_line_and_view(printed,
                         "universe.kvd: no line of it starts a command set or sequence that holds a command: "
                         "it defines none\n",
                         outcome);
}

}  // namespace
