// The scale commands: the animated change (its duration, the scales it will not start from or to,
// and its ticks, which issue "SetScale" geometrically between the two scales and end a tick after
// the progress is 1), "SetScale" and the scale preset, "GoToTarget", and the image pop-up marks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "scene/navigation.h"
#include "scene/scale_commands.h"
#include "scene/view_commands.h"
#include "script/command.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "script/view_params.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

// SetUp puts the scene in space mode with no target, no running transition and a scale of 100,
// then drops the records that setup made; TearDown clears the transition, the pop-up marks and the
// preset index, and restores the settings and the scale.
class ScaleChange : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        register_view_commands();
        clear_scene_objects();
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        mode_array[TARGET] = -1;
        scale_transition = {};
        view_scale = 100;
        take_records();
    }
    void TearDown() override {
        scale_transition = {};
        for (scale_threshold& t : image_popup_thresholds) t = {};
        scale_preset_index = -1;
        global_settings = saved_settings;
        view_scale = saved_scale;
        clear_scene_objects();
        state_engine_test::TearDown();
    }
    // Member initializers run before SetUp, so these hold the settings and the scale from before
    // the test changed them.
    const kvl_settings saved_settings = global_settings;
    const double saved_scale = view_scale;
    const scoped_machine_role controller{machine_role::controller};
};

// The rows show that the duration depends only on the ratio, in either direction: 1 to 1e6 and
// 5e-3 to 5e3 both take 3.003372 s, and 1 to 10 takes the same as 10 to 1. Equal scales still take
// half a second.
TEST_F(ScaleChange, TakesASecondPerFactorOfAHundredAndAtLeastHalfOne) {
    const double cases[][3] = {{1, 2, 0.5},        {1, 10, 0.50056},      {10, 1, 0.50056},
                               {1, 1e6, 3.003372}, {5e-3, 5e3, 3.003372}, {3, 3, 0.5}};
    for (const auto& [from, to, seconds] : cases)
        EXPECT_NEAR(scale_transition_duration(from, to), seconds, 1e-5) << from << " " << to;
}

// Zero, a negative value, NaN and infinity have no logarithm, so none of them may be the target or
// the starting scale of a transition.
TEST_F(ScaleChange, NoChangeToOrFromAScaleWithoutALogarithm) {
    const double bad[] = {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (const double scale : bad) {
        start_scale_change(scale);
        EXPECT_FALSE(scale_transition.scale_change_running) << scale;
        view_scale = scale;
        start_scale_change(10);
        EXPECT_FALSE(scale_transition.scale_change_running) << "from " << scale;
        // The valid scale is put back so that the next value's target-side check starts from a
        // scale that has a logarithm.
        view_scale = 100;
    }
}

TEST_F(ScaleChange, TicksIssueTheScaleGeometricallyAndEndATickAfterTheProgressReachesOne) {
    // From 2 to 200 is a factor of 100. With 0.25 s ticks the progress after four ticks is
    // 1/1.0011, still short of 1, so the fifth tick clamps it and the sixth tick only ends the
    // change.
    view_scale = 2;
    start_scale_change(200);  // 1.0011 s: four ticks of a quarter second, then one more
    EXPECT_DOUBLE_EQ(scale_transition.current_scale, 2);
    std::vector<double> scales;
    int ticks = 0;
    while (advance_transition(0.25)) {
        ++ticks;
        scales.push_back(current_scale());
    }
    EXPECT_EQ(ticks, 6);
    ASSERT_EQ(scales.size(), 6u);
    // A geometric change is linear in the logarithm, so after progress p the scale is 2 * 100^p.
    const double p1 = 0.25 / scale_transition_duration(2, 200);
    EXPECT_NEAR(scales[0], 2 * std::pow(100, p1), 1e-6) << "a float progress";
    EXPECT_NEAR(scales[4], 200, 1e-9) << "the fifth tick clamps the progress to 1";
    EXPECT_EQ(scales[5], scales[4]) << "the ending tick issues nothing";
    // Five SetScale records, one for each moving tick; the sixth, ending tick issues none.
    EXPECT_EQ(record_ids(take_records()), std::vector<int>(5, COMMAND_SET_SCALE))
        << "one SetScale per moving tick";
}

TEST_F(ScaleChange, GoToTargetChangesToTheTargetsViewingDistance) {
    mode_array[TARGET] = register_object(kvl_object(OBJECT_STAR, 0, 0, 0), "STAR");
    kvl_command_no_param(COMMAND_GO_TO_TARGET).exec();
    EXPECT_TRUE(scale_transition.scale_change_running);
    // log_scale_to holds the natural logarithm of the target scale, so exp gives the star's
    // viewing distance back.
    EXPECT_NEAR(std::exp(scale_transition.log_scale_to), object_view_distance(get_mode(TARGET)), 1e-9);
}

// A factor of 1.0005 is a 0.05% change and keeps preset 4. The next factor of 1.002 is measured
// from 100.05 and drops it to -1.
TEST_F(ScaleChange, SetScaleKeepsThePresetOnlyWithinATenthOfAPercent) {
    scale_preset_index = 4;
    exec_command(COMMAND_SET_SCALE, 100 * 1.0005);
    EXPECT_EQ(scale_preset_index, 4);
    EXPECT_DOUBLE_EQ(current_scale(), 100.05);
    exec_command(COMMAND_SET_SCALE, current_scale() * 1.002);
    EXPECT_EQ(scale_preset_index, -1);
    const double set = current_scale();
    // Neither of these two commands may change the scale.
    exec_command(COMMAND_SET_SCALE, 0.0);
    exec_command(COMMAND_SET_SCALE, std::numeric_limits<double>::infinity());
    EXPECT_EQ(current_scale(), set) << "no scale of 0 or infinity";

    // ChangeScale animates instead of setting: from 1 to e^9.2 the transition's target log scale
    // is 9.2 and its duration is 2 s.
    view_scale = 1;
    exec_command(COMMAND_CHANGE_SCALE, std::exp(9.2));
    EXPECT_TRUE(scale_transition.scale_change_running);
    EXPECT_NEAR(scale_transition.transition_duration, 2, 1e-12);
    EXPECT_NEAR(scale_transition.log_scale_to, 9.2, 1e-12);
}

TEST_F(ScaleChange, ThePopUpMarksFollowTheImagePopUpSwitch) {
    // The switch bit takes effect only through cache_image_popup_switch, which arms both marks
    // when the bit is set and disarms both when it is clear.
    set_switch_bit(SWITCH_IMAGE_POPUP, true);
    cache_image_popup_switch();
    EXPECT_TRUE(image_popup_thresholds[0].armed && image_popup_thresholds[1].armed);
    set_switch_bit(SWITCH_IMAGE_POPUP, false);
    cache_image_popup_switch();
    EXPECT_FALSE(image_popup_thresholds[0].armed || image_popup_thresholds[1].armed);
}

}  // namespace
