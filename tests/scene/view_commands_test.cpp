// The view commands of the scene: the orientations, the planetarium direction and angle and the
// target, each ignoring a value that is not finite, a zero quaternion or an object outside the table.
#include "scene/view_commands.h"

#include <gtest/gtest.h>

#include <limits>

#include "formats/command_ids.h"
#include "scene/camera_orientations.h"
#include "scene/scale_commands.h"
#include "script/command.h"
#include "support/landing_world.h"

namespace {

// A float NaN for the float-valued planetarium commands, which must ignore it.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class ViewCommands : public landing_world_test {
  protected:
    void SetUp() override {
        landing_world_test::SetUp();
        // Cleared so that no target change is left running from an earlier test, since the target
        // test reads target_change_running.
        scale_transition = {};
        set_observer_orientation(quaternion<double>{1, 0, 0, 0});
    }
    void TearDown() override {
        scale_transition = {};
        // The head, view-change and base orientations go back to their default values after each
        // test, because the commands change shared state.
        set_head_orientation({});
        set_view_change_orientation({});
        base_orientation = {};
        landing_world_test::TearDown();
    }
};

TEST_F(ViewCommands, OrientationsAreStoredAndTheObserversNormalised) {
    // The observer's quaternion has length 2; stored normalised, it becomes {0, 0, 1, 0}.
    exec_command(COMMAND_SET_ORIENTATION, quaternion<double>{0, 0, 2, 0});
    EXPECT_EQ(get_scene_camera().orientation, (quaternion<double>{0, 0, 1, 0}));
    // The others are stored as given.
    exec_command(COMMAND_SET_HEAD_ORIENTATION, quaternion<double>{0, 0, 0, 3});
    exec_command(COMMAND_SET_VIEW_CHANGE_ORIENTATION, quaternion<double>{0, 2, 0, 0});
    exec_command(COMMAND_BASE_ORIENTATION, quaternion<double>{0, 0, 4, 0});
    EXPECT_EQ(get_head_orientation(), (quaternion<double>{0, 0, 0, 3}));
    EXPECT_EQ(get_view_change_orientation(), (quaternion<double>{0, 2, 0, 0}));
    EXPECT_EQ(get_base_orientation(), (quaternion<double>{0, 0, 4, 0}));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero quaternion cannot be normalised and a NaN component is not finite, so each of the
    // four commands must leave its value as it was.
    for (const quaternion<double>& bad : {quaternion<double>{0, 0, 0, 0}, quaternion<double>{nan, 0, 0, 1}}) {
        for (const int id : {COMMAND_SET_ORIENTATION, COMMAND_SET_HEAD_ORIENTATION,
                             COMMAND_SET_VIEW_CHANGE_ORIENTATION, COMMAND_BASE_ORIENTATION})
            exec_command(id, bad);
        EXPECT_EQ(get_scene_camera().orientation, (quaternion<double>{0, 0, 1, 0}));
        EXPECT_EQ(get_head_orientation(), (quaternion<double>{0, 0, 0, 3}));
        EXPECT_EQ(get_view_change_orientation(), (quaternion<double>{0, 2, 0, 0}));
        EXPECT_EQ(get_base_orientation(), (quaternion<double>{0, 0, 4, 0}));
    }
}

// The planetarium direction is stored as given, neither wrapped nor clamped; an altitude past the
// zenith or the nadir is refused.
TEST_F(ViewCommands, PlanetariumDirectionAndAngle) {
    // 400 degrees stays 400, and -90, the nadir, is accepted. After the NaNs, 200 must be refused
    // as past the zenith, so the three values read back are the ones set first.
    exec_command(COMMAND_SET_PLANETARIUM_AZIMUTH, 400.0f);
    exec_command(COMMAND_SET_PLANETARIUM_LATITUDE, -90.0f);
    exec_command(COMMAND_SET_PLANETARIUM_ANGLE, 60.0f);
    for (const int id :
         {COMMAND_SET_PLANETARIUM_AZIMUTH, COMMAND_SET_PLANETARIUM_LATITUDE, COMMAND_SET_PLANETARIUM_ANGLE})
        exec_command(id, NaN);
    exec_command(COMMAND_SET_PLANETARIUM_LATITUDE, 200.0f);
    EXPECT_EQ(planetarium_azimuth, 400);
    EXPECT_EQ(planetarium_latitude, -90);
    EXPECT_EQ(view_angle, 60);
}

TEST_F(ViewCommands, TheTargetChangesOnlyToAnObjectOfTheTable) {
    mode_array[TARGET] = 0;
    view_scale = 1;
    // -1 lies below the table and 2 is no object of this fixture's table, so neither starts a
    // target change.
    for (const int object : {-1, 2}) {
        exec_command(COMMAND_CHANGE_TARGET, object);
        EXPECT_FALSE(scale_transition.target_change_running) << object;
    }
    exec_command(COMMAND_CHANGE_TARGET, planet);
    EXPECT_TRUE(scale_transition.target_change_running);
    EXPECT_EQ(scale_transition.target_change_to, planet);
}

}  // namespace
