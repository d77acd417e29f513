#include "app/scale_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/modes.h"
#include "scene/object_storage.h"
#include "scene/object_table.h"
#include "support/service_fakes.h"

namespace {

class ScaleControl : public testing::Test {
  protected:
    void SetUp() override {
        recorded = {};
        scale_transition = {};
        for (auto& t : image_popup_thresholds) t = {};
        mode_array[TARGET] = 0;
        clear_scene_objects();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(ScaleControl, ExactScaleKeepsThePresetWithinATenthOfAPercent) {
    recorded.scale = 100;
    set_scale_exact(100.05);
    set_scale_exact(99.95);
    set_scale_exact(100.2);
    scale_by(0.5);
    EXPECT_EQ(recorded.scale_calls,
              (std::vector<std::string>{"set_scale 100.050000", "set_scale 99.950000", "clear_scale_preset",
                                        "set_scale 100.200000", "set_scale_command 50.000000"}));
}

TEST_F(ScaleControl, TargetAndFitWidensTheScaleOnly) {
    scene_objects.resize(4);
    recorded.scale = 10;
    recorded.view_distance = 25;
    target_and_fit(3);
    EXPECT_EQ(mode_array[TARGET], 3);
    recorded.view_distance = 5;
    target_and_fit(9);
    EXPECT_EQ(mode_array[TARGET], 3) << "no such object";
    EXPECT_EQ(recorded.scale_calls,
              (std::vector<std::string>{"object_view_distance 3", "set_scale_command 25.000000",
                                        "object_view_distance 3"}));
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
    for (const auto& c : cases) {
        image_popup_thresholds[0] = c.first;
        image_popup_thresholds[1] = c.second;
        recorded.previous_scale = c.previous;
        recorded.scale = c.current;
        EXPECT_EQ(threshold_crossed(), c.crossed) << c.previous << " -> " << c.current;
    }
    clear_threshold(0);
    clear_threshold(2);
    EXPECT_FALSE(image_popup_thresholds[0].armed);
}

}  // namespace
