/*
 * Checks that a screen capture is one-shot: capture_drawn_frame writes nothing until
 * COMMAND_CAPTURE_SCREEN has run, then saves the frame just drawn as capture.png and clears the
 * pending flag. The frame is a 64 by 64 target cleared to pure green, and the file is read back as
 * three-channel pixels.
 */
#include "display/screen_capture.h"

#include <gtest/gtest.h>

#include "display/display_command_handlers.h"
#include "formats/command_ids.h"
#include "script/command.h"
#include "support/gl_test_context.h"
#include "support/picture_files.h"
#include "support/scratch_directory.h"

namespace {

class ScreenCapture : public gl_test {};

// COMMAND_CAPTURE_SCREEN only asks; the frame drawn next is what "capture.png" holds.
TEST_F(ScreenCapture, TheDrawnFrameIsSavedAsCapturePng) {
    const scratch_directory directory("capture");
    register_display_command_handlers();
    draw_offscreen(64, 64);
    clear_to(0.0f, 1.0f, 0.0f, 1.0f);
    capture_drawn_frame(64, 64);
    EXPECT_FALSE(std::filesystem::exists("capture.png")) << "nothing asked for";

    kvl_command_no_param(COMMAND_CAPTURE_SCREEN).exec();
    EXPECT_TRUE(capture_pending());
    capture_drawn_frame(64, 64);
    EXPECT_FALSE(capture_pending());

    image saved;
    ASSERT_TRUE(read_picture_file(saved, "capture.png"));
    ASSERT_EQ(saved.width, 64);
    ASSERT_EQ(saved.height, 64);
    ASSERT_EQ(saved.channels, 3);
    // Samples the first pixel, the centre (row 32, column 32, index 2080) and the last (index
    // 4095), three bytes each.
    for (const int at : {0, 64 * 32 + 32, 64 * 64 - 1}) {
        const unsigned char* p = saved.data + at * 3;
        EXPECT_EQ((rgba{p[0], p[1], p[2], 255}), (rgba{0, 255, 0, 255})) << "pixel " << at;
    }
}

}  // namespace
