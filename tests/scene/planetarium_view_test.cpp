// SetPlanetariumView: "Key:Value" items applied in order, keys in any letter case.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/settings.h"
#include "scene/navigation.h"
#include "scene/planetarium_view.h"
#include "scene/view_commands.h"
#include "script/command_handlers.h"
#include "script/exec_calls.h"
#include "script/view_params.h"

namespace {

// The five values the command can set, with defaults equal to what reset_values puts back; the
// defaulted == compares every field exactly, so each row's expected floats must match to the bit.
struct view_values {
    float azimuth = 180, latitude = 18, azimuth_landing = 180, latitude_landing = 18, angle = 45;
    bool operator==(const view_values&) const = default;
};

view_values current_values() {
    return {planetarium_azimuth, planetarium_latitude, landing_azimuth, landing_latitude, view_angle};
}

// The view angle goes through set_view_angle rather than a plain store, because it also recomputes
// the sky radius, which the second test checks after its reset.
void reset_values() {
    planetarium_azimuth = 180;
    planetarium_latitude = 18;
    landing_azimuth = 180;
    landing_latitude = 18;
    set_view_angle(45);
}

// Row two shows that keys ignore case and spaces around key and value, row five that Latitude:30
// stays applied while Azimuth:90 after the bad angle never runs, and row six that an unknown key,
// an empty key, an item without a colon and an empty item are skipped silently while "1e1" reads
// as 10.
TEST(PlanetariumView, ItemsSetTheirValuesInOrderAndAWrongNumberStopsTheRest) {
    const struct {
        std::vector<std::string> items;
        view_values expected;
        bool throws;
    } rows[] = {
        {{"Azimuth:90", "Latitude:30"}, {90, 30, 180, 18, 45}, false},
        {{" AZIMUTHLANDING : 10 ", "latitudelanding:-5"}, {180, 18, 10, -5, 45}, false},
        {{"viewangle:60"}, {180, 18, 180, 18, 60}, false},
        {{"Azimuth:abc", "Latitude:30"}, {180, 18, 180, 18, 45}, true},
        {{"Latitude:30", "ViewAngle:x", "Azimuth:90"}, {180, 30, 180, 18, 45}, true},
        {{"Unknown:5", ":7", "Azimuth", "", "Azimuth:1e1"}, {10, 18, 180, 18, 45}, false},
    };
    // Each row starts from the defaults so no row inherits another's values, and the comparison
    // runs after a throw too, which is what proves the earlier items were kept.
    for (const auto& r : rows) {
        reset_values();
        if (r.throws)
            EXPECT_THROW(cmd_set_planetarium_view(r.items), std::invalid_argument) << r.items.front();
        else
            EXPECT_NO_THROW(cmd_set_planetarium_view(r.items)) << r.items.front();
        EXPECT_EQ(current_values(), r.expected) << r.items.front();
    }
    reset_values();
}

TEST(PlanetariumView, AViewAngleItemRecomputesTheSkyRadiusLikeTheAngleCommand) {
    // f is the far plane distance times 0.001; at the default 45 degrees the sky radius equals f,
    // as the check after the reset shows.
    const float f = global_settings.configuration.far_z * 0.001f;
    cmd_set_planetarium_view({"ViewAngle:60"});
    EXPECT_NEAR(planetarium_sky_radius / f, 0.7457, 1e-4);
    EXPECT_NEAR(planetarium_eye_offset, planetarium_sky_radius - f, f * 1e-6);
    // An angle of 0 is refused, so view_angle keeps the 60 from the previous call.
    cmd_set_planetarium_view({"ViewAngle:0"});
    EXPECT_EQ(view_angle, 60) << "an angle of 0 has no sky radius";
    reset_values();
    EXPECT_NEAR(planetarium_sky_radius, f, f * 1e-6);
}

// Outside a command set the issuer's guard reports the throw; the items before it stay applied.
// A command naming an item it cannot take is refused whole, with a line, before any item is applied.
TEST(PlanetariumView, AWrongItemRefusesTheWholeCommand) {
    // The guard puts the handler tables back when it goes out of scope, so the view commands
    // registered here do not leak into other tests.
    const seam_guard<command_handler_tables> handlers{command_handlers};
    register_view_commands();
    // Each list has a valid first item and a bad second one: a non-number, a latitude of 95, and
    // an unknown key, which the direct call of the first test would have skipped.
    for (const std::vector<std::string>& items : std::vector<std::vector<std::string>>{
             {"Latitude:5", "Azimuth:abc"}, {"Latitude:5", "Latitude:95"}, {"Latitude:5", "Tilt:3"}}) {
        reset_values();
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(exec_string_list_command(COMMAND_SET_PLANETARIUM_VIEW, items));
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("SetPlanetariumView(Latitude:5, "), std::string::npos) << printed;
        // Unlike the direct call, the issuer checks every item before applying any, so even the
        // valid Latitude:5 leaves the latitude at 18.
        EXPECT_EQ(planetarium_latitude, 18);
        EXPECT_EQ(planetarium_azimuth, 180);
    }
    reset_values();
}

}  // namespace
