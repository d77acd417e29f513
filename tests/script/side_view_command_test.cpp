/*
 * Checks the side view command, read from a list: the object from whose side the target is shown,
 * then optional longitude and latitude turns in degrees, then an optional SUBJECT to measure from
 * in place of the target. side_view_for gives the camera orientation, or nothing when the list
 * cannot be read. set_orientation_from sends the result as COMMAND_SET_ORIENTATION for the current
 * target, and side_view_next_state puts it into a sequence state. Positions come from position_of
 * through the sequence_view_calls seam.
 */
#include "script/side_view_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "script/command_handlers.h"
#include "script/sequence_view.h"
#include "support/named_objects.h"
#include "support/state_engine.h"

namespace {

using v3 = vector3<double>;
using items = std::vector<std::string>;

constexpr double DEG = M_PI / 180;

// Unit vector for a longitude and latitude in degrees, with z toward latitude 90.
v3 at(double longitude, double latitude) {
    return {std::cos(latitude * DEG) * std::cos(longitude * DEG),
            std::cos(latitude * DEG) * std::sin(longitude * DEG), std::sin(latitude * DEG)};
}

// The Moon with the Earth 5 degrees south of the ecliptic from it and the Sun almost behind it.
constexpr int SUN = 0, EARTH = 1, MOON = 2;
const v3 MOON_AT{0.3, -0.9, 0.01};
v3 position_of(int object) {
    // Measured from the Moon, the Sun lies 400 units off toward longitude 178, and the Earth one
    // unit away at 5 degrees below the ecliptic.
    if (object == SUN) return MOON_AT + at(178, 0) * 400.0;
    if (object == EARTH) return MOON_AT + at(0, -5);
    return MOON_AT;
}

// Filled only by the COMMAND_SET_ORIENTATION handler below, so staying empty means the command did
// not run.
std::optional<quaternion<double>> set_orientation;

class SideViewCommand : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        sequence_view_calls.object_position = position_of;
        set_orientation.reset();
        set_command_handler<quaternion<double>>(COMMAND_SET_ORIENTATION,
                                                [](const quaternion<double>& q) { set_orientation = q; });
        // The Moon is the target in every test.
        mode_array[TARGET] = MOON;
    }

    // Listed in the order of the indices SUN, EARTH and MOON above.
    named_scene_objects objects{{"SUN", "PLNT_EARTH", "SAT_E_MOON"}};
    seam_guard<sequence_view_services> view{sequence_view_calls};
};

// Where the camera sits, seen from its subject: the camera's +z.
v3 camera_side(const quaternion<double>& q) {
    // The camera's +z, turned by the orientation, points from the subject toward the camera.
    return q.rotate({0, 0, 1});
}

void expect_side(const std::optional<quaternion<double>>& q, const v3& expected) {
    // The ASSERT leaves only this helper; the calling test goes on.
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
    // With no angles, the camera sits exactly on the Sun's side.
    expect_side(side_view_for({"SUN"}, MOON), at(178, 0));
    // SUBJECT in place of the target: the Earth from the Sun's side, raised 30 degrees.
    const v3 sun_from_earth = (position_of(SUN) - position_of(EARTH)).normalized();
    const double longitude = std::atan2(sun_from_earth.y, sun_from_earth.x) / DEG;
    const double latitude = std::asin(sun_from_earth.z) / DEG;
    // The same Sun, now measured from the Earth, then raised 30 degrees.
    expect_side(side_view_for({"SUN", "0", "30", "PLNT_EARTH"}, MOON), at(longitude, latitude + 30));
}

TEST_F(SideViewCommand, RefusesWhatItCannotRead) {
    // The cases are an empty list, unknown names, non-numeric, NaN or infinite (1e999) angles, an
    // item after SUBJECT, and no target (-1).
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
        // Joins the items with semicolons only to name the failing case.
        for (const std::string& item : c.list) text += item + ";";
        EXPECT_FALSE(side_view_for(c.list, c.target).has_value()) << text;
    }
}

TEST_F(SideViewCommand, RunsAsASetOrientationOfTheTargetOrNotAtAll) {
    // Uses the Moon as target from SetUp and hands the orientation to the handler.
    set_orientation_from({"PLNT_EARTH", "60", "0"});
    expect_side(set_orientation, at(60, -5));
    set_orientation.reset();
    // An unknown name means the handler is never called.
    set_orientation_from({"NOBODY", "60"});
    EXPECT_FALSE(set_orientation.has_value());
}

TEST_F(SideViewCommand, TheNextStateTakesTheOrientationAndNothingElse) {
    kvl_state_object state;
    state.target = MOON;
    state.scale = 7;
    state.orientation = {0, 1, 0, 0};
    // Only the orientation is replaced; the scale and target are kept.
    const kvl_state_object next = side_view_next_state({"PLNT_EARTH", "60", "0"}, state);
    expect_side(next.orientation, at(60, -5));
    EXPECT_EQ(next.scale, 7);
    EXPECT_EQ(next.target, MOON);
    const kvl_state_object unchanged = side_view_next_state({"NOBODY"}, state);
    // With an unreadable list, the orientation {0, 1, 0, 0} comes back unchanged, recognised here
    // by its x of 1.
    EXPECT_EQ(unchanged.orientation.x, 1);
}

}  // namespace
