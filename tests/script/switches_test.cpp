/*
 * Tests the switch bits: the fixed table from switch names to ids, the byte array holding one bit
 * per id, and the list commands that turn switches on, off, toggle or set them by name or key
 * group. It also checks what a controller records and what a display machine accepts. A list
 * naming anything unknown is refused before any bit changes. switches_on reads the array back as a
 * set of ids, so each case compares whole states.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/key_groups.h"
#include "formats/switch_ids.h"
#include "script/command.h"
#include "script/switch_names.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

using names = std::vector<std::string>;

// Scans every bit of the array, SWITCH_BYTES × 8 ids, not only the named switches, so a stray bit
// past the last name would also show up.
std::set<int> switches_on() {
    std::set<int> on;
    for (int id = 0; id < SWITCH_BYTES * 8; ++id)
        if (is_switch_on(id)) on.insert(id);
    return on;
}

void switch_command(int id, const names& list) {
    exec_command(id, list);
}

class Switches : public state_engine_test {
  protected:
    // Removes the groups the tests create as SOLAR and SUN_DISP. A leftover group named SUN_DISP
    // would make that name stand for PLANET_NAME in later tests.
    void TearDown() override {
        clear_key_group("SOLAR");
        clear_key_group("SUN_DISP");
        state_engine_test::TearDown();
    }
};

// As state files and menus name them; the ids are fixed, other code tests switches by number.
TEST(SwitchNames, AllNinetyFiveInIdOrder) {
    // In id order from 0, five to a line.
    std::istringstream golden(R"(
        SUN_DISP SUN_NAME SUN_GLARE PLANET_DISP PLANET_NAME
        PLANET_ORBIT PLANET_SELECT PLANET_DISP_BILLBOARD PLANET_AXIS PLANET_CLOUD
        PLANET_CITY_LIGHT SATELLITE_DISP SATELLITE_NAME SATELLITE_ORBIT SATELLITE_SELECT
        MINOR_PLANET_DISP MINOR_PLANET_NAME MINOR_PLANET_ORBIT MINOR_PLANET_SELECT TNO_DISP
        TNO_NAME TNO_ORBIT TNO_SELECT OORT_CLOUD_DISP ISO_DISP
        ISO_NAME ISO_ORBIT ISO_SELECT STAR_DISP STAR_NAME
        STAR_ORBIT STAR_SELECT STAR_BAYER STAR_FRAMSTEED STAR_HIP
        OUR_GALAXY_DISP OUR_GALAXY_NAME SGR_A_ST_DISP GALACTIC_CENTER_BG_DISP GLOB_CLSTR_DISP
        KESO_OBJECT_DISP NEARBY_GALAXY_DISP NEARBY_GALAXY_NAME NEARBY_GALAXY_SELECT DISTANT_GALAXY_DISP
        QSO_DISP CMB_DISP VIRGO_CLUSTER_MARK SPACECRAFT_DISP SPACECRAFT_NAME
        SPACECRAFT_TRAJECTORY SPACECRAFT_SELECT ECLIPSE_DISP ECLIPSE_BORDER ECLIPSE_APPLY_ZOOM
        MILKYWAY_GRAYSCALE CONSTELLATION_NAME CONSTELLATION_LINE CONSTELLATION_ILLUST CONSTELLATION_BOUNDARY
        CONSTELLATION_SELECT_PLNT CONSTELLATION_SELECT_SPACE ASTERISM_DISP ASTERISM_NAME ASTERISM_SELECT_PLNT
        ASTERISM_SELECT_SPACE GRID_CELESTIAL_DISP GRID_ECLIPTIC_DISP GRID_GALACTIC_DISP GRID_HORIZONTAL_DISP
        SCALE_CIRCLE_DISP SCALE_SQUARE_DISP GROUND_DISP DATE_DISP DATE_DISP_SEC
        DATE_FADE SUBTITLES_DISP CALC_ABERRATION VIEW_INFO_DISP SURFACE_POINTER_DISP
        INFO_WINDOW_DISP QUVO_LOGO_DISP ON_SCREEN_CREDITS_DISP APP_TITLE_DISP ABOUT_DISP
        DEBUG_DISP KEY_HELP_DISP FPS_DISP HEAD_LIGHT SINGLE_EYE
        IMAGE_POPUP ENABLE_SHADER REALTIME_MODE ENABLE_DISTORTION_MODE ENABLE_BLACKOUT_SHORTCUT)");
    // Splitting on whitespace makes each name's position in the vector its id, whatever the line
    // breaks.
    std::vector<std::string> names_in_order{std::istream_iterator<std::string>(golden), {}};
    ASSERT_EQ(names_in_order.size(), size_t(SWITCH_COUNT));
    EXPECT_EQ(switch_name_table.size(), size_t(SWITCH_COUNT));
    for (int id = 0; id < SWITCH_COUNT; ++id) {
        EXPECT_EQ(switch_id_of(names_in_order[size_t(id)]), id) << names_in_order[size_t(id)];
        EXPECT_EQ(switch_name(id), names_in_order[size_t(id)]);
    }
    // Pinning two ids as plain numbers catches a shift that moved the golden list and the table
    // together, which the loop alone would pass.
    EXPECT_EQ(switch_id_of("SUBTITLES_DISP"), 76);
    EXPECT_EQ(switch_id_of("CALC_ABERRATION"), 77);
    EXPECT_EQ(switch_id_of("sun_disp"), -1) << "names are exact";
    EXPECT_THROW(switch_name(95), std::invalid_argument);
    EXPECT_THROW(switch_name(-1), std::invalid_argument);
}

// Id i lives in byte i / 8 at bit i % 8. So 0 gives byte 0, bit 0 (0x01); 9 gives byte 1, bit 1
// (0x02); 94 gives byte 11, bit 6 (0x40).
TEST_F(Switches, BitIOfByteIDividedByEight) {
    for (const int id : {0, 9, 94}) set_switch_bit(id, true);
    std::vector<char> expected(SWITCH_BYTES, 0);
    expected[0] = 0x01;
    expected[1] = 0x02;
    expected[11] = 0x40;
    EXPECT_EQ(switch_bytes(), expected);
    toggle_switch_bit(9);
    set_switch_bit(94, false);
    EXPECT_EQ(switches_on(), std::set<int>{0});
    // Ids outside the 96 bits are no switch and change nothing.
    set_switch_bit(96, true);
    set_switch_bit(-1, true);
    toggle_switch_bit(200);
    EXPECT_FALSE(is_switch_on(96));
    EXPECT_EQ(switches_on(), std::set<int>{0});
}

// Each case starts from `on`, runs one command and checks the switches after it and the star-label
// rebuilds it ran.
TEST_F(Switches, CommandSemantics) {
    // SOLAR mixes two switches with a name of no switch, which is skipped when the group is used.
    // NO_SWITCHES holds no switch at all.
    key_group_add("SOLAR", "SUN_DISP");
    key_group_add("SOLAR", "PLANET_DISP");
    key_group_add("SOLAR", "NOT_A_SWITCH");
    // A group named like a switch stands for its members, not for the switch.
    key_group_add("SUN_DISP", "PLANET_NAME");
    key_group_add("NO_SWITCHES", "NOT_A_SWITCH");
    // Each case gives the ids on beforehand, the command and its name list, the ids on afterwards,
    // and how many star-label rebuilds the command ran.
    const struct {
        const char* what;
        std::set<int> on;
        int command;
        names list;
        std::set<int> after;
        int star_label_rebuilds;
    } cases[] = {
        {"on", {}, COMMAND_SWITCH_ON, {"PLANET_DISP", "DATE_DISP"}, {3, 73}, 0},
        {"a name of no switch or group refuses the list",
         {73},
         COMMAND_SWITCH_ON,
         {"PLANET_DISP", "sun_disp"},
         {73},
         0},
        {"members that are no switch are passed over", {}, COMMAND_SWITCH_ON, {"SOLAR"}, {0, 3}, 0},
        {"off", {3, 73}, COMMAND_SWITCH_OFF, {"PLANET_DISP"}, {73}, 0},
        {"toggle follows the first",
         {1},
         COMMAND_SWITCH_TOGGLE,
         {"SUN_NAME", "PLANET_NAME", "DATE_DISP"},
         {},
         0},
        {"toggle from off", {4}, COMMAND_SWITCH_TOGGLE, {"SUN_NAME", "PLANET_NAME"}, {1, 4}, 0},
        {"toggle of no switch", {4}, COMMAND_SWITCH_TOGGLE, {"NOPE"}, {4}, 0},
        {"set clears the rest", {91, 94, 3}, COMMAND_SWITCH_SET, {"DATE_DISP"}, {73}, 0},
        {"set of no switch changes nothing", {91, 3}, COMMAND_SWITCH_SET, {"STARDISP"}, {3, 91}, 0},
        {"set of a group of no switch clears all", {91, 3}, COMMAND_SWITCH_SET, {"NO_SWITCHES"}, {}, 0},
        {"a group of switches", {}, COMMAND_SWITCH_ON, {"SOLAR"}, {0, 3}, 0},
        {"a group named like a switch", {}, COMMAND_SWITCH_ON, {"SUN_DISP"}, {4}, 0},
        {"one star label", {}, COMMAND_SWITCH_ON, {"STAR_NAME"}, {29}, 1},
        {"two star labels", {}, COMMAND_SWITCH_ON, {"STAR_NAME", "STAR_HIP"}, {29, 34}, 2},
        {"star labels off",
         {29, 31, 32, 33, 34},
         COMMAND_SWITCH_OFF,
         {"STAR_NAME", "STAR_SELECT", "STAR_BAYER", "STAR_FRAMSTEED", "STAR_HIP", "STAR_DISP"},
         {},
         5},
    };
    // Toggle takes its direction from the first name: with SUN_NAME on, every listed switch turns
    // off; with it off, every one turns on. A name that is neither switch nor group refuses the
    // whole list. A group holding no switch is still taken, so SwitchSet of NO_SWITCHES clears
    // everything. In "star labels off", STAR_DISP was already off and five rebuilds are expected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_all_switches();
        for (const int id : c.on) set_switch_bit(id, true);
        switch_command(c.command, c.list);
        EXPECT_EQ(switches_on(), c.after);
        // One "96 star labels" effect is expected per rebuild; a count of zero means the effects
        // list must be empty.
        const std::vector<std::string> labels(size_t(c.star_label_rebuilds), "96 star labels");
        EXPECT_EQ(take_effects(), labels);
    }
}

// The controller sends the whole array after each switch it changes; the command itself writes
// nothing, and without a controller nothing at all is queued.
TEST_F(Switches, OneArrayRecordPerSwitchOnAController) {
    const scoped_machine_role controller(machine_role::controller);
    // Setting a bit directly writes no record. The empty take_records below covers this call as
    // well as the refused list.
    set_switch_bit(SWITCH_ENABLE_SHADER, true);
    switch_command(COMMAND_SWITCH_ON, {"SUN_DISP", "NOPE", "DATE_DISP"});
    EXPECT_TRUE(take_records().empty()) << "a list naming no switch is refused whole";
    // Two switches change, so two records are expected, each holding the whole array as it stood
    // after that switch.
    switch_command(COMMAND_SWITCH_ON, {"SUN_DISP", "DATE_DISP"});
    // A 16-bit count, then the 12 bytes: ENABLE_SHADER (91) is byte 11, bit 3.
    std::vector<uint8_t> after_first = {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08};
    // The count 12 goes low byte first, so the payload starts at index 2 and array byte k sits at
    // index 2 + k.
    after_first[2 + 0] = 0x01;  // SUN_DISP
    std::vector<uint8_t> after_second = after_first;
    after_second[2 + 9] = 0x02;  // DATE_DISP, 73: byte 9, bit 1
    EXPECT_EQ(take_records(), (std::vector<command_record>{{PARAM_BYTE_VECTOR, 88, after_first},
                                                           {PARAM_BYTE_VECTOR, 88, after_second}}));

    key_group_add("NO_SWITCHES", "NOT_A_SWITCH");
    // NO_SWITCHES names no switch, so SwitchSet turns every bit off, including the ENABLE_SHADER
    // bit set above.
    switch_command(COMMAND_SWITCH_SET, {"NO_SWITCHES"});
    EXPECT_TRUE(take_records().empty()) << "the clearing is not sent by itself";
    EXPECT_TRUE(switches_on().empty());

    // The stand-alone role replaces the controller for the rest of the test. The toggle starts
    // from all off, so both named switches turn on, and nothing is queued to send.
    const scoped_machine_role alone(machine_role::stand_alone);
    switch_command(COMMAND_SWITCH_TOGGLE, {"SUN_DISP", "PLANET_DISP"});
    EXPECT_EQ(switches_on(), (std::set<int>{0, 3}));
    EXPECT_TRUE(send_queue_empty());
}

TEST_F(Switches, AReceivedArrayReplacesTheBitsOnlyWhenWhole) {
    const scoped_machine_role display(machine_role::display_machine);
    std::vector<char> received(SWITCH_BYTES, 0);
    received[0] = 0x05;
    exec_command(COMMAND_SET_SWITCH_BITS, received);
    EXPECT_EQ(switches_on(), (std::set<int>{0, 2}));
    // Only an array of exactly SWITCH_BYTES bytes is taken. Empty, shorter or longer arrays of all
    // 0xFF leave bits 0 and 2, set by the 0x05 in the first byte above.
    for (const size_t length : {0u, 11u, 13u, 64u}) {
        exec_command(COMMAND_SET_SWITCH_BITS, std::vector<char>(length, char(0xFF)));
        EXPECT_EQ(switches_on(), (std::set<int>{0, 2})) << length << " bytes";
    }
}

TEST_F(Switches, CopyKeyGroupOfAMissingSourceChangesNothing) {
    const scoped_machine_role controller(machine_role::controller);
    key_group_add("SOLAR", "SUN_DISP");
    key_group_add("COPY", "OLD");
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(exec_command(COMMAND_COPY_KEY_GROUP, names{"MISSING", "COPY"}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("MISSING"), std::string::npos);
    EXPECT_EQ(get_key_group("COPY"), (key_group{"OLD"}));

    // A copy replaces the target's members: COPY loses OLD and holds only SUN_DISP.
    exec_command(COMMAND_COPY_KEY_GROUP, names{"SOLAR", "COPY"});
    EXPECT_EQ(get_key_group("COPY"), (key_group{"SUN_DISP"}));
    testing::internal::CaptureStderr();
    exec_command(COMMAND_COPY_KEY_GROUP, names{"SOLAR", "COPY", "THIRD"});
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("CopyKeyGroup(SOLAR, COPY, THIRD): a key group to copy"),
        std::string::npos);
    EXPECT_EQ(get_key_group("COPY"), (key_group{"SUN_DISP"}));
    // Two records are expected. The missing-source copy is archived although it changed nothing,
    // and so is the successful copy. The refused three-name call writes none.
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{8, 8}))
        << "archived whatever it did, unless refused";
    // TearDown clears only SOLAR and SUN_DISP, so COPY is removed here.
    clear_key_group("COPY");
}

}  // namespace
