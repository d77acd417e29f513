/*
 * Checks the view's state file from both ends: writing it and reading it back. quick_save_name and
 * quick_save_state choose a free name, and write_state_file lays out the modes, angles, date,
 * switches, target and site as command lines in a fixed order. load_state_file must give back the
 * same modes, switches and time, and must refuse a file cut at a line end. The StateFile fixture
 * sets each mode to its default and saves the time zone and pending Julian date, then restores
 * them and empties the state-file slot afterwards. planetarium_angles and landed_at change globals
 * for one test and undo the change in their destructors.
 */
#include "scene/state_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/current_time.h"
#include "core/julian_date.h"
#include "core/time_scales.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "script/command_def_file.h"
#include "script/command_set_tables.h"
#include "script/mode_commands.h"
#include "script/switch_names.h"
#include "support/command_effects.h"
#include "support/location_fixtures.h"
#include "support/scratch_directory.h"
#include "support/two_objects.h"

namespace {

// Reads the whole file through its stream buffer, so the comparisons below see the bytes exactly
// as written, newlines included.
std::string read_all(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a fixed "kept\n" so that a later read can tell whether saving overwrote the file.
void touch(const std::string& name) {
    std::ofstream(name) << "kept\n";
}

// The planetarium view's azimuth, latitude and view angle, put back when it goes.
class planetarium_angles {
  public:
    explicit planetarium_angles(vector3<float> angles) {
        planetarium_azimuth = angles.x;
        planetarium_latitude = angles.y;
        view_angle = angles.z;
    }
    ~planetarium_angles() {
        planetarium_azimuth = saved_.x;
        planetarium_latitude = saved_.y;
        view_angle = saved_.z;
    }

  private:
    // A default member initializer runs before the constructor body, so these hold the angles from
    // before the body overwrites them, and the destructor writes them back.
    vector3<float> saved_{planetarium_azimuth, planetarium_latitude, view_angle};
};

// Landed at HARBOUR of the location fixtures, then moved to the point; the default site comes back.
class landed_at {
  public:
    // Loads the HARBOUR site from the fixture file and makes it current before moving, so the
    // saved state names that site and then the moved longitude and latitude.
    landed_at(float longitude, float latitude) {
        start_location_files();
        load_location_file(location_fixtures + "sites_a.json", "en");
        make_landing_site_current("HARBOUR");
        move_location_to(longitude, latitude);
    }
    // Rebuilds the list with only the default location so it can be made current again, then
    // empties the list. The time zone is restored last because making a site current sets that
    // site's zone, which would otherwise replace the saved one.
    ~landed_at() {
        location_list.clear();
        location_list.append(default_location(), DEFAULT_LOCATION_KEY);
        make_landing_site_current(DEFAULT_LOCATION_KEY);
        location_list.clear();
        replace_ui_string_table(string_table_of_items(saved_strings_));
        set_time_zone(saved_zone_);
    }

  private:
    // Both are taken by member initializers, before the constructor body loads a site and changes
    // the string table and the zone.
    std::vector<std::string> saved_strings_ = ui_string_items();
    double saved_zone_ = time_zone();
};

class StateFile : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        // Each test starts from the default value of every mode listed in mode_defaults, whatever
        // an earlier test left behind.
        for (const auto& [mode, value] : mode_defaults) mode_array[mode] = value;
        saved_zone_ = time_zone();
        saved_jd_ = current_jd();
    }
    void TearDown() override {
        set_time_zone(saved_zone_);
        set_pending_jd(saved_jd_);
        // Loading a state file fills STATE_FILE_SLOT; emptying it keeps one test's sets out of
        // another test's lookups.
        clear_command_set_slot(STATE_FILE_SLOT);
        clear_sequence_slot(STATE_FILE_SLOT);
        command_engine_test::TearDown();
    }

    scratch_directory scratch_{"kvl_state_file"};
    // Supplies the object table: id 3 has the key A_OBJ, so TARGET 3 is written as
    // SetTarget(A_OBJ).
    two_scene_objects objects_;
    double saved_zone_ = 0, saved_jd_ = 0;
};

// The first candidate is state.kvd, then state_0.kvd, state_1.kvd and so on, and the first name
// not taken wins. With only state_0.kvd present, the plain name is still free.
TEST_F(StateFile, QuickSaveTakesTheFirstFreeNameAndOverwritesNothing) {
    const struct {
        std::vector<std::string> existing;
        std::string chosen;
    } cases[] = {
        {{}, "state.kvd"},
        {{"state.kvd"}, "state_0.kvd"},
        {{"state.kvd", "state_0.kvd"}, "state_1.kvd"},
        {{"state_0.kvd"}, "state.kvd"},
    };
    for (const auto& c : cases) {
        // Empties the current directory, so the file saved by the previous case does not count as
        // taken.
        for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry);
        for (const std::string& name : c.existing) touch(name);
        // The name is asked for before saving, and the save must then write exactly that file.
        EXPECT_EQ(quick_save_name(), c.chosen);
        ASSERT_TRUE(quick_save_state());
        EXPECT_TRUE(read_all(c.chosen).starts_with("//---  Kovalu Command Definition File"));
        EXPECT_EQ(read_all(c.chosen).find("SwitchSet"), std::string::npos) << "no switch is on";
        // Each file that already existed still holds its marker, so saving never writes over a
        // taken name.
        for (const std::string& name : c.existing) EXPECT_EQ(read_all(name), "kept\n") << name;
    }
}

TEST_F(StateFile, APlanetariumStateIsWrittenLineByLine) {
    // Mode value 4 of VIEW_UP_DIRECTION is written as VIEW_UP_DIRECTION_ZENITH.
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    mode_array[VIEW_UP_DIRECTION] = 4;
    mode_array[TARGET] = 3;
    const planetarium_angles angles({-30, 20, 60});
    const landed_at harbour(140, 36);  // before the zone: landing sets the site's
    // Set after landing, so the zone written at the end of SetDateTime is 0 and the civil time
    // written equals UT.
    set_time_zone(0);
    // The pending date is given in TT. The file gives it back in UT as 2024/3/1 12:34:5.0, with
    // the seconds to one decimal.
    set_pending_jd(jd_ut_to_tt(calendar_to_jd(2024, 3, 1, 12, 34, 5.0)));
    // Builds the expected SwitchSet block for switches 0 to 4. Names 0, 1 and 2 are followed by ",
    // ", name 3 by a comma and a new indented line, and name 4 by the closing line "\t)".
    std::string switch_lines = "\tSwitchSet(\n\t\t";
    for (int id = 0; id < 5; ++id) {
        set_switch_bit(id, true);
        switch_lines += switch_name(id) + (id == 3 ? ",\n\t\t" : id == 4 ? "\n\t" : ", ");
    }
    switch_lines += ")\n";
    ASSERT_TRUE(write_state_file("planetarium.kvd"));
    // The whole text is compared, so the order of the lines is fixed. The azimuth of -30 appears
    // as 330.000, while the view angle of 60 is written in exponent form as 6.000e+01.
    EXPECT_EQ(read_all("planetarium.kvd"),
              "//---  Kovalu Command Definition File  (Ver. 1.7.4)  ---\n"
              "//---  Whole when it ends with its end line  ---\n\n"
              "DefCommandSet[STATE]\n"
              "\tSetMainMode(MODE_MAIN_PLANETARIUM)\n"
              "\tSetPlanetariumAngle(6.000e+01)\n"
              "\tSetDateTime(2024/3/1 12:34:5.0 0)\n"
              "\tSetPlanetariumAzimuth(330.000)\n"
              "\tSetPlanetariumLatitude(20.000)\n"
              "\tSetHeadOrientation(1.000e+00, 0.000e+00, 0.000e+00, 0.000e+00)\n"
              "\tSetModesToDefault()\n"
              "\tSetViewUpDirection(VIEW_UP_DIRECTION_ZENITH)\n" +
                  switch_lines +
                  "\tSetTarget(A_OBJ)\n"
                  "\tSetLandingSite(HARBOUR)\n"
                  "\tSetLonLat(140.000, 36.000)\n"
                  "//---  End of Kovalu Command Definition File  ---\n");
}

// MODE_MAIN_SPACE has the value 1, as the expected table below shows; in space mode no landing
// site is written.
TEST_F(StateFile, ASavedSpaceStateLoadsBackToTheSameView) {
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    mode_array[VIEW_UP_DIRECTION] = 3;
    mode_array[ZOOM] = 2;
    mode_array[STAR_MARK] = 1;
    mode_array[TARGET] = 4;
    mode_array[VIEW_TARGET] = 3;
    mode_array[VIEW_TARGET_MODE] = 1;
    for (const int id : {2, 7, 11, 40, 41, 90}) set_switch_bit(id, true);
    const std::vector<char> switches = switch_bytes();
    set_time_zone(5.75);
    const double jd = 2460371.25;
    set_pending_jd(jd);
    ASSERT_TRUE(write_state_file("space.kvd"));
    // A fractional zone is written as it is: 5.75 ends the SetDateTime line.
    EXPECT_NE(read_all("space.kvd").find(" 5.75)\n"), std::string::npos);
    EXPECT_EQ(read_all("space.kvd").find("SetLandingSite"), std::string::npos) << "space mode";

    // Every value the file should restore is first set to something else, with the date 30 days
    // later, so any value not read from the file shows as a mismatch.
    for (auto& mode : mode_array) mode = 0;
    clear_all_switches();
    set_time_zone(0);
    set_pending_jd(jd + 30);
    load_state_file("space.kvd");
    const std::pair<int, int> expected[] = {
        {MODE_MAIN, 1},   {VIEW_UP_DIRECTION, 3}, {ZOOM, 2}, {STAR_MARK, 1}, {TARGET, 4},
        {VIEW_TARGET, 3}, {VIEW_TARGET_MODE, 1}};
    for (const auto& [mode, value] : expected) EXPECT_EQ(get_mode(mode), value) << "mode " << mode;
    EXPECT_EQ(switch_bytes(), switches);
    // The difference in days times 86400 gives seconds. The file holds the time to a tenth of a
    // second, so rounding costs at most 0.05 s, and the bound leaves a little more.
    EXPECT_NEAR((current_jd() - jd) * 86400, 0, 0.051) << "to the tenth of a second written";
}

// A saved state cut at any line end, as a full disk or a copy stopped early leaves it, is named and
// changes nothing; the whole file loads. A file written by hand, without the saved state's first
// line, loads as it stands.
TEST_F(StateFile, ASavedStateCutAtALineEndIsNamedAndNotApplied) {
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    mode_array[ZOOM] = 2;
    mode_array[TARGET] = 4;
    for (const int id : {2, 7, 11, 40, 41, 90}) set_switch_bit(id, true);
    set_pending_jd(2460371.25);
    ASSERT_TRUE(write_state_file("whole.kvd"));
    const std::string whole = read_all("whole.kvd");
    // Sets a known starting point of modes 0, no switch on and JD 2451545.0, against which any
    // change made by a refused load would show.
    const auto start_over = [] {
        for (auto& mode : mode_array) mode = 0;
        clear_all_switches();
        set_pending_jd(2451545.0);
    };
    // Collects the offset just after each newline. The last newline is the file's final byte, so
    // at + 1 reaches size() there and the whole file is not among the cuts.
    std::vector<size_t> ends;
    for (size_t at = whole.find('\n'); at + 1 < whole.size(); at = whole.find('\n', at + 1))
        ends.push_back(at + 1);
    ASSERT_GE(ends.size(), 10u);
    for (const size_t end : ends) {
        SCOPED_TRACE(whole.substr(0, end));
        // Binary mode writes the prefix unchanged, with no newline translation.
        std::ofstream("cut.kvd", std::ios::binary) << whole.substr(0, end);
        start_over();
        testing::internal::CaptureStderr();
        load_state_file("cut.kvd");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("cut.kvd: "), std::string::npos) << printed;
        EXPECT_NE(printed.find(": nothing of it is applied; the view stays as it was\n"), std::string::npos)
            << printed;
        // A refused file changes nothing: the modes, switches and date are still those of
        // start_over, and STATE_FILE_SLOT holds no set.
        EXPECT_EQ(get_mode(MODE_MAIN), 0);
        EXPECT_EQ(get_mode(ZOOM), 0);
        EXPECT_EQ(switch_bytes(), std::vector<char>(switch_bytes().size(), 0));
        EXPECT_EQ(current_jd(), 2451545.0);
        EXPECT_EQ(command_set_name_count(STATE_FILE_SLOT), 0);
    }
    const std::string end_line = "\n//---  End of Kovalu Command Definition File  ---\n";
    // end_line starts with the newline that ends the last command line. The length given for
    // by_hand adds one back, so by_hand runs from the DefCommandSet header through that newline.
    ASSERT_TRUE(whole.ends_with(end_line));
    // A state written by hand: the saved state's lines between the first and the last.
    const std::string by_hand = whole.substr(whole.find("DefCommandSet"), whole.size() - end_line.size() + 1 -
                                                                              whole.find("DefCommandSet"));
    // A state saved before the end line came: an empty second line, and no end line.
    const std::string older = whole.substr(0, whole.find('\n') + 1) + "\n" + by_hand;
    // The whole file, a file without header or end line, and one with the older empty second line
    // must each load without a message and restore the modes and the date.
    for (const std::string& bytes : {whole, by_hand, older}) {
        SCOPED_TRACE(bytes);
        std::ofstream("state.kvd", std::ios::binary) << bytes;
        start_over();
        testing::internal::CaptureStderr();
        load_state_file("state.kvd");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(get_mode(MODE_MAIN), MODE_MAIN_SPACE);
        EXPECT_EQ(get_mode(ZOOM), 2);
        EXPECT_NE(current_jd(), 2451545.0);
    }
}

// What the text size shows comes back on a new start with the same settings: the size they give, one
// of the table's or not, and a size chosen later; saved again, the file is the same.
TEST_F(StateFile, ASavedStateLoadsBackWithTheTextSizeShownAndSavesTheSameFile) {
    // The settings' font size is saved here so it can be put back after all cases.
    const float settings_size = global_settings.font.size;
    // The settings factors are 1.4, 1.0 and 1.2, some with a FONT_SIZE option chosen afterwards; a
    // chosen value of -1 leaves the size to the settings alone.
    const struct {
        float settings;
        int chosen;  // -1: none
    } cases[] = {{1.4f, -1}, {1.4f, 4}, {1.4f, 0}, {1.0f, -1}, {1.2f, -1}, {1.2f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "settings " << c.settings << ", chosen " << c.chosen);
        // Stands for a fresh start: modes cleared, VIEW_UP_DIRECTION set to 4, and the factor
        // stored and adopted from the settings.
        const auto new_start = [&c] {
            for (auto& mode : mode_array) mode = 0;
            mode_array[VIEW_UP_DIRECTION] = 4;
            store_font_size_factor(c.settings);
            adopt_settings_font_size(c.settings);
        };
        new_start();
        if (c.chosen >= 0) exec_mode_option(FONT_SIZE, c.chosen);
        const float shown = font_size_factor();
        ASSERT_TRUE(write_state_file("first.kvd"));

        new_start();
        load_state_file("first.kvd");
        // Loading must give exactly the factor shown before saving, and saving again must produce
        // the same bytes.
        EXPECT_EQ(font_size_factor(), shown);
        ASSERT_TRUE(write_state_file("second.kvd"));
        EXPECT_EQ(read_all("second.kvd"), read_all("first.kvd"));
        // Only option 0 is written by the name FONT_SIZE_LARGEST; no other case may carry it.
        EXPECT_EQ(read_all("first.kvd").find("FONT_SIZE_LARGEST") != std::string::npos, c.chosen == 0);
    }
    store_font_size_factor(settings_size);
    adopt_settings_font_size(settings_size);
}

TEST_F(StateFile, AFileThatCannotBeWrittenIsReported) {
    testing::internal::CaptureStderr();
    // A path inside a missing directory cannot be opened, so the call returns false and the
    // message names the path.
    EXPECT_FALSE(write_state_file("no_such_directory/state.kvd"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no_such_directory/state.kvd"), std::string::npos);
}

TEST(StateFileNames, ModeValuesAndObjectKeys) {
    // mode_value_name turns a mode and its value into the name a file uses; a value with no name,
    // such as 7 for MODE_MAIN, throws std::invalid_argument.
    EXPECT_EQ(mode_value_name(MODE_MAIN, MODE_MAIN_SPACE), "MODE_MAIN_SPACE");
    EXPECT_EQ(mode_value_name(VIEW_UP_DIRECTION, 4), "VIEW_UP_DIRECTION_ZENITH");
    EXPECT_THROW(mode_value_name(MODE_MAIN, 7), std::invalid_argument);
    const two_scene_objects objects;
    EXPECT_EQ(object_key_of_id(3), "A_OBJ");
    // An id whose entry is a tombstone and an id past the end of the table both give an empty key.
    EXPECT_EQ(object_key_of_id(2), "") << "a tombstone";
    EXPECT_EQ(object_key_of_id(5), "") << "outside the table";
}

}  // namespace
