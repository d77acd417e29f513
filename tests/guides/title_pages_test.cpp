/*
 * Tests the timing and layout helpers of title pages and sub-mode overlays: the countdown that the
 * start-animation command sets, title_progress that turns it into a 0..1 fraction, text block
 * measuring and credit roll placement, image fitting, control readout texts and overlay image
 * paths. fixed_sink replaces drawing, so every measure comes from character counts alone.
 */
#include "guides/title_pages.h"

#include <gtest/gtest.h>

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/ui_strings.h"
#include "guides/submode_overlays.h"
#include "script/command.h"
#include "script/countdown.h"
#include "script/int_commands.h"
#include "support/command_effects.h"

namespace {

// Every character one unit wide and one unit tall (0.75 above, 0.25 below).
struct fixed_sink final : text_block_sink {
    void translate(float, float) override {}
    void draw_run(const std::string&, float, float) override {}
    // Width is the character count, and count reports every character as fitting.
    float run_width(const std::string& text, int& count) override {
        count = int(text.size());
        return float(text.size());
    }
    RGBAf current_color() override { return {1, 1, 1, 1}; }
    void set_color(const RGBAf&) override {}
};

// Registers the int commands so exec_command can start animations; TearDown clears the countdown
// and global_settings that the tests change.
class TitleCountdown : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        register_int_commands();
    }
    void TearDown() override {
        countdown = {};
        global_settings = {};
        command_engine_test::TearDown();
    }
};

TEST_F(TitleCountdown, CreditsLastTheirDurationAndTheThemeThirtyTicks) {
    global_settings.credit_roll.duration = 3;
    global_settings.joystick.timer_interval = 5;
    exec_command(COMMAND_START_ANIMATION, int(ANIMATION_CREDITS));
    // The credits total follows the duration and timer interval set above, while the theme total
    // is 30 ticks.
    EXPECT_EQ(countdown.total, 600);
    EXPECT_FLOAT_EQ(title_progress(countdown.total, countdown.remaining), 0);
    // 300 single steps of a 600-tick total is halfway: progress 0.5.
    for (int tick = 0; tick < 300; ++tick) step_countdown(1);
    EXPECT_FLOAT_EQ(title_progress(countdown.total, countdown.remaining), 0.5f);
    exec_command(COMMAND_START_ANIMATION, int(ANIMATION_THEME));
    EXPECT_EQ(countdown.total, 30);
}

TEST(TitleProgress, StaysWithinItsRange) {
    const struct {
        int total, remaining;
        float x;
    } cases[] = {{0, 0, 0},
                 {0, 5, 0},
                 {600, 600, 0},
                 {600, 0, 1},
                 {600, 150, 0.75f},
                 // 116 and 117 arrive one by one: remaining may briefly exceed the total.
                 {10, 30, 0},
                 {10, -4, 1}};
    // The cases give 1 - remaining/total held within 0..1, and 0 for a zero total: 150 of 600 left
    // gives 0.75.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(title_progress(c.total, c.remaining), c.x) << c.total << " " << c.remaining;
}

TEST(TitleTexts, BlockSizeAndTheRoll) {
    ctext text;
    // Each "\\\\" in source is two backslashes, the line break of ctext, so the lines are 4, 2 and
    // 6 characters and the block is 6 wide.
    ASSERT_TRUE(text.parse("abcd\\\\ab\\\\abcdef"));
    fixed_sink sink;
    const text_block_size size = measure_text_block(text, sink);
    EXPECT_FLOAT_EQ(size.width, 6);
    EXPECT_GT(size.height, 0);
    // Halfway the roll is half its height below its end; at the end its first line stands at DY.
    const roll_placement half = credits_roll_placement(size, 180, -80, 0.5f);
    EXPECT_FLOAT_EQ(half.scale, 30);
    EXPECT_FLOAT_EQ(half.x, -3);
    EXPECT_FLOAT_EQ(half.y, -80.0f / 30 - 0.5f * size.height);
    EXPECT_FLOAT_EQ(credits_roll_placement(size, 180, -80, 1).y, -80.0f / 30);
    ctext empty;
    ASSERT_TRUE(empty.parse(""));
    EXPECT_FLOAT_EQ(measure_text_block(empty, sink).width, 0);  // skipped by the drawing
}

TEST(SubModeOverlays, ImageFit) {
    // A 2:1 image in 1920x1080 fills the width, 1920/1080, and half of that in height; the 1:2
    // image fills the height with x 0.5; a zero-sized image gives 0.
    const image_fit wide = fit_image(1000, 500, 1920, 1080);
    EXPECT_FLOAT_EQ(wide.x, 1920.0f / 1080);
    EXPECT_FLOAT_EQ(wide.y, 0.5f * 1920 / 1080);
    const image_fit tall = fit_image(500, 1000, 1920, 1080);
    EXPECT_FLOAT_EQ(tall.x, 0.5f);
    EXPECT_FLOAT_EQ(tall.y, 1);
    const image_fit none = fit_image(0, 0, 1920, 1080);
    EXPECT_EQ(none.x, 0);
}

TEST(SubModeOverlays, ControlReadoutTexts) {
    clear_ui_strings();
    set_ui_text("TIMESTEP_1_SIDEREAL_DAY", "1 sidereal day");
    // Step 6 of control 1 has a text set; step 0 has none, so its key comes back; control 2 and
    // steps 13 and -1 give empty strings.
    EXPECT_EQ(control_readout_text(1, 6), "1 sidereal day");
    EXPECT_EQ(control_readout_text(1, 0), "TIMESTEP_1SEC");
    EXPECT_EQ(control_readout_text(2, 6), "");
    EXPECT_STREQ(time_step_key(13), "");
    EXPECT_STREQ(time_step_key(-1), "");
    clear_ui_strings();
}

TEST(SubModeOverlays, ImagePathKeepsItsTextureUntilItChanges) {
    overlay_image im;
    im.set_path("a.png");
    EXPECT_FALSE(im.loaded);
    im.loaded = true;
    im.texture = 7;
    // Setting the same path again keeps the texture loaded.
    im.set_path("a.png");
    EXPECT_TRUE(im.loaded) << "the same path keeps its texture";
    const std::string long_path = std::string(600, 'd') + "/b.png";
    im.set_path(long_path);
    EXPECT_FALSE(im.loaded);
    EXPECT_EQ(im.path, long_path) << "no cut at 511 characters";
    media_file_info item;
    item.type = MEDIA_POPUP_IMAGE;
    item.title = "Pop";
    item.file_path = "p.jpg";
    // The media item's file path becomes the overlay image path.
    set_overlay_media(item);
    EXPECT_EQ(overlay_media.type, MEDIA_POPUP_IMAGE);
    EXPECT_EQ(overlay_media.image.path, "p.jpg");
    overlay_media = {};
}

}  // namespace
