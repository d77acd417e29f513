#include "scene/side_view_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/kvl_object.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "scene/fixed_objects.h"
#include "scene/scene_command_handlers.h"
#include "scene/state_capture.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/command_set_tables.h"
#include "script/object_table.h"
#include "support/state_engine.h"

namespace {

using v3 = vector3<double>;
using items = std::vector<std::string>;

constexpr double DEG = M_PI / 180;

v3 at(double longitude, double latitude) {
    return {std::cos(latitude * DEG) * std::cos(longitude * DEG),
            std::cos(latitude * DEG) * std::sin(longitude * DEG), std::sin(latitude * DEG)};
}

// The Moon with the Earth 5 degrees south of the ecliptic from it and the Sun almost behind it.
constexpr int SUN = 0, EARTH = 1, MOON = 2;
const v3 MOON_AT{0.3, -0.9, 0.01};
const v3 SUN_AT = MOON_AT + at(178, 0) * 400.0;
const v3 EARTH_AT = MOON_AT + at(0, -5);

// The Sun, the Earth and the Moon as fixed points of the scene at the places above, registered under
// their keys at SUN, EARTH and MOON; the fixed points and the table go with it.
struct three_bodies {
    three_bodies() {
        clear_scene_objects();
        for (const auto& [key, position] :
             {std::pair{"SUN", SUN_AT}, {"PLNT_EARTH", EARTH_AT}, {"SAT_E_MOON", MOON_AT}})
            register_object(kvl_object(OBJECT_FIXED_POINT, add_fixed_object(position, 0), 0, 0), key);
    }
    ~three_bodies() {
        clear_scene_objects();
        fixed_objects = saved;
    }
    std::vector<fixed_object> saved = fixed_objects;
};

std::optional<quaternion<double>> set_orientation;

class SideViewCommand : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        register_scene_command_handlers();
        set_orientation.reset();
        set_command_handler<quaternion<double>>(COMMAND_SET_ORIENTATION,
                                                [](const quaternion<double>& q) { set_orientation = q; });
        mode_array[TARGET] = MOON;
    }

    three_bodies bodies;
};

// Where the camera sits, seen from its subject: the camera's +z.
v3 camera_side(const quaternion<double>& q) {
    return q.rotate({0, 0, 1});
}

void expect_side(const std::optional<quaternion<double>>& q, const v3& expected) {
    ASSERT_TRUE(q.has_value());
    const v3 z = camera_side(*q);
    EXPECT_NEAR(z.x, expected.x, 1e-9);
    EXPECT_NEAR(z.y, expected.y, 1e-9);
    EXPECT_NEAR(z.z, expected.z, 1e-9);
}

TEST_F(SideViewCommand, ShowsTheTargetFromTheNamedSideTurnedAndRaised) {
    // The Sun almost behind the Moon: the turn keeps to the ecliptic, off the pole.
    expect_side(side_view_for({"PLNT_EARTH", "60", "0"}, MOON), at(60, -5));
    expect_side(side_view_for({"PLNT_EARTH", "60", "10"}, MOON), at(60, 5));
    expect_side(side_view_for({"SUN"}, MOON), at(178, 0));
    // SUBJECT in place of the target: the Earth from the Sun's side, raised 30 degrees.
    const v3 sun_from_earth = (SUN_AT - EARTH_AT).normalized();
    const double longitude = std::atan2(sun_from_earth.y, sun_from_earth.x) / DEG;
    const double latitude = std::asin(sun_from_earth.z) / DEG;
    expect_side(side_view_for({"SUN", "0", "30", "PLNT_EARTH"}, MOON), at(longitude, latitude + 30));
}

TEST_F(SideViewCommand, RefusesWhatItCannotRead) {
    const struct {
        items list;
        int target;
    } cases[] = {
        {{}, MOON},
        {{"NOBODY"}, MOON},
        {{"PLNT_EARTH", "sixty"}, MOON},
        {{"PLNT_EARTH", "60", "up"}, MOON},
        {{"PLNT_EARTH", "nan"}, MOON},
        {{"PLNT_EARTH", "60", "1e999"}, MOON},
        {{"SUN", "0", "0", "NOBODY"}, MOON},
        {{"SUN", "0", "0", "PLNT_EARTH", "more"}, MOON},
        {{"SUN"}, -1},
    };
    for (const auto& c : cases) {
        std::string text;
        for (const std::string& item : c.list) text += item + ";";
        EXPECT_FALSE(side_view_for(c.list, c.target).has_value()) << text;
    }
}

TEST_F(SideViewCommand, RunsAsASetOrientationOfTheTargetOrNotAtAll) {
    exec_command(COMMAND_SET_ORIENTATION_FROM, items{"PLNT_EARTH", "60", "0"});
    expect_side(set_orientation, at(60, -5));
    set_orientation.reset();
    exec_command(COMMAND_SET_ORIENTATION_FROM, items{"NOBODY", "60"});
    EXPECT_FALSE(set_orientation.has_value());
}

template <class T>
std::shared_ptr<const kvl_command_base> command(int id, const T& value) {
    return std::make_shared<kvl_command<T>>(id, value);
}

// A sequence's steps are predicted before anything runs: the orientation is the one the command
// would issue for the target that the steps before it leave, and nothing else changes.
TEST_F(SideViewCommand, ASequencePredictsTheOrientationItWouldIssue) {
    kvl_state_object state;
    state.target = state.view_target = MOON;
    state.scale = 7;
    state.orientation = {0, 1, 0, 0};

    kvl_state_object next =
        apply_to_state({command(COMMAND_SET_ORIENTATION_FROM, items{"PLNT_EARTH", "60", "0"})}, state);
    expect_side(next.orientation, at(60, -5));
    EXPECT_EQ(next.scale, 7);
    EXPECT_EQ(next.target, MOON);

    next = apply_to_state({command(COMMAND_SET_MODE, mode_option{TARGET, EARTH}),
                           command(COMMAND_SET_ORIENTATION_FROM, items{"SUN", "0", "0"})},
                          state);
    expect_side(next.orientation, (SUN_AT - EARTH_AT).normalized());
    EXPECT_EQ(next.target, EARTH);

    next = apply_to_state({command(COMMAND_SET_ORIENTATION_FROM, items{"NOBODY"})}, state);
    EXPECT_EQ(next.orientation.x, 1);

    // In a set that a step runs, within a set, as where the step names it.
    store_command_set(
        PROGRAM_SLOT, "SIDE",
        {{command(COMMAND_SET_ORIENTATION_FROM, items{"PLNT_EARTH", "60", "0"})}, MENU_FLAG_NONE});
    store_command_set(
        PROGRAM_SLOT, "OUTER",
        {{command(COMMAND_SET_SCALE, 3.0), command(COMMAND_EXEC_COMMAND_SET, std::string("SIDE"))},
         MENU_FLAG_NONE});
    next = apply_to_state({command(COMMAND_EXEC_COMMAND_SET, std::string("OUTER"))}, state);
    clear_command_set_slot(PROGRAM_SLOT);
    expect_side(next.orientation, at(60, -5));
    EXPECT_EQ(next.scale, 3);
}

}  // namespace
