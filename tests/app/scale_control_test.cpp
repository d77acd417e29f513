/*
 * Tests the scale controls on the shared view state: setting an exact scale and its preset,
 * scaling by a factor, targeting an object with a fit, and crossing popup thresholds. The fixture
 * saves the view scale, previous scale and preset index when it is constructed, and TearDown
 * writes them back. SetUp installs a handler that records every set-scale value in scale_commands.
 * A test can therefore tell changes made through the command engine from changes applied at once.
 */
#include "app/scale_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "scene/navigation.h"
#include "script/command_handlers.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "script/view_params.h"

namespace {

// The scales of the set-scale commands (42) issued, seen by their handler.
std::vector<double> scale_commands;

class ScaleControl : public testing::Test {
  protected:
    void SetUp() override {
        scale_transition = {};
        for (auto& t : image_popup_thresholds) t = {};
        mode_array[TARGET] = 0;
        clear_scene_objects();
        scale_commands.clear();
        command_handlers = {};
        set_command_handler<double>(COMMAND_SET_SCALE, [](const double& s) { scale_commands.push_back(s); });
    }
    void TearDown() override {
        scale_transition = {};
        for (auto& t : image_popup_thresholds) t = {};
        mode_array[TARGET] = 0;
        clear_scene_objects();
        view_scale = saved_scale_;
        previous_view_scale = saved_previous_scale_;
        scale_preset_index = saved_preset_;
    }

    seam_guard<command_handler_tables> handlers_{command_handlers};
    const double saved_scale_ = view_scale, saved_previous_scale_ = previous_view_scale;
    const int saved_preset_ = scale_preset_index;
};

TEST_F(ScaleControl, ExactScaleKeepsThePresetWithinATenthOfAPercent) {
    const struct {
        double scale;
        int preset_after;
    } steps[] = {{100.05, 3}, {99.95, 3}, {100.2, -1}};
    view_scale = 100;
    scale_preset_index = 3;
    for (const auto& step : steps) {
        set_scale_exact(step.scale);
        EXPECT_EQ(current_scale(), step.scale);
        EXPECT_EQ(scale_preset_index, step.preset_after) << step.scale;
    }
    EXPECT_TRUE(scale_commands.empty()) << "the scale at once, no command";
    // Halving the last exact scale, 100.2, gives one set-scale command of 50.1 instead of a direct
    // change.
    scale_by(0.5);
    EXPECT_EQ(scale_commands, std::vector<double>{50.1});
}

TEST_F(ScaleControl, TargetAndFitWidensTheScaleOnly) {
    scene_objects.resize(4);
    const double whole = object_view_distance(3);
    ASSERT_GT(whole, 0);
    view_scale = whole / 10;
    target_and_fit(3);
    EXPECT_EQ(mode_array[TARGET], 3);
    EXPECT_EQ(scale_commands, std::vector<double>{whole});

    scale_commands.clear();
    view_scale = whole * 10;
    // Only four scene objects exist, so index 9 leaves the target at 3; the view is also already
    // ten times wider.
    target_and_fit(9);
    EXPECT_EQ(mode_array[TARGET], 3) << "no such object";
    EXPECT_TRUE(scale_commands.empty()) << "already wider than the target";
}

TEST_F(ScaleControl, TheFirstArmedThresholdBetweenThePreviousAndTheCurrentScale) {
    const struct {
        scale_threshold first, second;
        double previous, current;
        int crossed;
    } cases[] = {
        {{true, 10}, {true, 100}, 5, 20, 0},   {{true, 10}, {true, 100}, 50, 200, 1},
        {{true, 10}, {true, 100}, 200, 5, 0},  {{false, 10}, {true, 100}, 200, 5, 1},
        {{true, 10}, {true, 100}, 20, 50, -1}, {{false, 10}, {false, 100}, 5, 200, -1},
        {{true, 10}, {false, 100}, 10, 9, 0},  {{true, 10}, {false, 100}, 10, 11, -1},
    };
    // Starting exactly on a threshold, a fall to 9 crosses 10 but a rise to 11 does not; when both
    // thresholds lie between, the armed one of lower index is returned.
    for (const auto& c : cases) {
        image_popup_thresholds[0] = c.first;
        image_popup_thresholds[1] = c.second;
        previous_view_scale = c.previous;
        view_scale = c.current;
        EXPECT_EQ(threshold_crossed(), c.crossed) << c.previous << " -> " << c.current;
    }
    clear_threshold(0);
    clear_threshold(2);
    EXPECT_FALSE(image_popup_thresholds[0].armed);
}

}  // namespace
