/*
 * Pins the script command table, its keyword tables and build_command. GOLDEN_ROWS restates every
 * row's name, command id and parameter type in table order, and the lookup test counts its row
 * numbers from that order, so moving a row changes both. The keyword tests check that each mode's
 * keywords are unique and in range, that lookups are exact and that scale presets convert to
 * parsecs. The builder tests walk every row, feed each parameter type a value of its own C++ type
 * and check the class and id of what comes back, or that a value of another type is refused.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "core/time_scales.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "script/command_builder.h"
#include "script/command_table.h"
#include "script/keywords.h"

namespace {

// One expected table row, compared field by field with command_bind's name, command_id and
// param_type.
struct golden_row {
    const char* name;
    int id, param_type;
};

// The script command table written out again, row by row, with bare numbers: a typo in either shows.
const golden_row GOLDEN_ROWS[] = {
    {"ExecCommandSet", 1, 1},
    {"StartSequence", 2, 1},
    {"SetKeyGroup", 3, 2},
    {"ClearKeyGroup", 4, 1},
    {"AddKeyGroup", 5, 2},
    {"RemoveKeyGroup", 6, 2},
    {"ToggleKeyGroup", 7, 2},
    {"CopyKeyGroup", 8, 2},
    {"SwitchOn", 9, 2},
    {"SwitchOff", 10, 2},
    {"SwitchToggle", 11, 2},
    {"SwitchSet", 12, 2},
    {"SetMode", 19, 16},
    {"SetModesToDefault", 20, 0},
    {"AddSelection", 13, 1},
    {"RemoveSelection", 14, 1},
    {"ToggleSelection", 15, 1},
    {"AddSelections", 16, 2},
    {"RemoveSelections", 17, 2},
    {"ToggleSelections", 18, 2},
    {"EnterSubMode", 21, 20},
    {"LeaveSubMode", 22, 0},
    {"SetStrings", 24, 2},
    {"CopyStrings", 25, 2},
    {"SetColors", 26, 2},
    {"ClearPlaces", 27, 0},
    {"LoadPlaceFile", 28, 1},
    {"SetPlace", 29, 2},
    {"SetAllPlaces", 30, 2},
    {"RemovePlaces", 31, 2},
    {"LoadAsterismFile", 32, 1},
    {"DefAsterismCollection", 33, 2},
    {"SetSubtitle", 34, 2},
    {"DeleteSubtitleWindows", 35, 2},
    {"LandingTakeoff", 36, 0},
    {"LandingInit", 37, 0},
    {"SetLandingSite", 38, 1},
    {"SetLandingSiteToDefault", 39, 0},
    {"SetTarget", 19, 21},
    {"ChangeTarget", 40, 21},
    {"SetViewTarget", 19, 22},
    {"ChangeViewTarget", 41, 22},
    {"SetDateTime", 59, 23},
    {"SetJDTT", 59, 10},
    {"SetJDUT", 59, 25},
    {"SetTime", 60, 17},
    {"SetDate", 61, 18},
    {"SetDateToday", 62, 0},
    {"SetPresentTime", 54, 0},
    {"SetTimeZoneDT", 85, 8},
    {"AdvanceTimeStep", 63, 6},
    {"AdvanceTime", 64, 1},
    {"SetScale", 42, 24},
    {"ChangeScale", 43, 24},
    {"StartAnimation", 45, 20},
    {"SetTitlePage", 46, 20},
    {"SetOutputFramesParams", 50, 2},
    {"SetTransitionParams", 47, 2},
    {"SetNumOfExtraRotation", 48, 6},
    {"SetNumOfExtraRotationHead", 49, 6},
    {"SetSpeedFactor", 51, 8},
    {"SetMainMode", 19, 26},
    {"SetDispMode", 19, 28},
    {"SetTimeStep", 19, 29},
    {"SetAtmosphere", 19, 30},
    {"SetZoomMode", 19, 31},
    {"SetTopoZoomMode", 19, 32},
    {"SetLandingMode", 19, 33},
    {"SetStarMark", 19, 34},
    {"SetMilkyWay", 19, 35},
    {"SetViewTargetMode", 19, 36},
    {"SetViewUpDirection", 19, 37},
    {"SetFontSize", 19, 39},
    {"ExitAll", 52, 0},
    {"GoToTarget", 53, 0},
    {"ResetViewTarget", 55, 0},
    {"ResetViewAngle", 56, 0},
    {"ChangeStarBrightness", 67, 20},
    {"SetMWBrightness", 65, 8},
    {"ChangeMWBrightness", 68, 20},
    {"SetHAlphaBrightness", 66, 8},
    {"ChangeHAlphaBrightness", 69, 20},
    {"ChangeSpeed", 70, 20},
    {"Open3DChart", 71, 20},
    {"OpenMediaFile", 72, 1},
    {"SetPlanetariumView", 78, 2},
    {"SetPlanetariumAzimuth", 79, 8},
    {"SetPlanetariumLatitude", 80, 8},
    {"SetPlanetariumAzimuthLanding", 81, 8},
    {"SetPlanetariumLatitudeLanding", 82, 8},
    {"SetPlanetariumAngle", 83, 8},
    {"SetOrientation", 74, 15},
    {"SetHeadOrientation", 75, 15},
    {"ResetHeadOrientation", 77, 0},
    {"SetLonLat", 84, 11},
    {"SetOrientationFrom", 122, 2},
};

// The size is asserted first so the loop cannot index GOLDEN_ROWS past its end; after a row is
// inserted or dropped, the first failing message, with its 1-based row number, points at the
// place.
TEST(CommandTable, RowsAreTheKnownOnesInOrder) {
    ASSERT_EQ(std::size(GOLDEN_ROWS), command_table.size());
    for (size_t i = 0; i < command_table.size(); ++i) {
        EXPECT_EQ(command_table[i].name, GOLDEN_ROWS[i].name) << "row " << i + 1;
        EXPECT_EQ(command_table[i].command_id, GOLDEN_ROWS[i].id) << GOLDEN_ROWS[i].name;
        EXPECT_EQ(command_table[i].param_type, GOLDEN_ROWS[i].param_type) << GOLDEN_ROWS[i].name;
    }
}

// Names are compared lower-cased because lookup ignores ASCII case, so two names equal but for
// case could not both be reached. Ids must lie from 1 to COMMAND_SET_ORIENTATION_FROM, leaving out
// 57 and 58, and parameter types from 0 to 39, leaving out 9, 27 and 38.
TEST(CommandTable, NamesAreUniqueAndIdsAndTypesInRange) {
    std::set<std::string, std::less<>> lowered;
    for (const command_bind& row : command_table) {
        std::string lower(row.name);
        // The cast to unsigned char keeps std::tolower defined for bytes above 127, which a signed
        // char would pass as negative.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(lowered.insert(lower).second) << row.name << " twice, ignoring case";
        EXPECT_TRUE(row.command_id >= 1 && row.command_id <= COMMAND_SET_ORIENTATION_FROM &&
                    row.command_id != 57 && row.command_id != 58)
            << row.name;
        EXPECT_TRUE(row.param_type >= 0 && row.param_type <= 39 && row.param_type != 9 &&
                    row.param_type != 27 && row.param_type != 38)
            << row.name;
    }
}

// Command names ignore the case of ASCII letters, and nothing else.
TEST(CommandTable, NameLookupIgnoresLetterCaseOnly) {
    // Row numbers count from 1 in GOLDEN_ROWS: SetScale is row 53, SetTarget 39, SetLonLat 95.
    // Blanks around a name, a shortened name and the empty string find nothing.
    const struct {
        const char* name;
        int row;  // 1-based, 0 for none
    } cases[] = {
        {"SetScale", 53}, {"setscale", 53}, {"SETSCALE", 53},  {"SetScale ", 0},  {" SetScale", 0},
        {"SetScal", 0},   {"", 0},          {"settarget", 39}, {"SetLonLat", 95}, {"execcommandset", 1},
    };
    for (const auto& c : cases) {
        const command_bind* row = find_command_bind(c.name);
        // The row number comes from the pointer's distance to the table start: settarget gives
        // data() + 38, and 38 + 1 is 39; a null pointer counts as 0.
        EXPECT_EQ(row ? int(row - command_table.data()) + 1 : 0, c.row) << '"' << c.name << '"';
        // find_command_id must agree with the row found and give -1 when none is: setscale yields
        // row 53's id, 42.
        EXPECT_EQ(find_command_id(c.name), c.row ? command_table[c.row - 1].command_id : -1) << c.name;
    }
}

// general_keywords holds 42 entries but 41 distinct keywords, the one repeat allowed being DEFAULT
// with the same value both times. Every named mode must round-trip through mode_name and
// mode_index_of, and its value keywords must be distinct in keyword and in value and lie in [0,
// its option count). 18 modes are named, INFO_WINDOW_MODE not among them.
TEST(Keywords, EveryTableHasUniqueKeywordsAndValuesInTheirModesRange) {
    std::map<std::string_view, int> general;
    for (const auto& e : general_keywords.entries) {
        // On a repeated keyword emplace adds nothing and at points to the first entry, so the
        // check compares the second value with the one kept.
        const auto [at, added] = general.emplace(e.keyword, e.value);
        EXPECT_TRUE(added || (e.keyword == "DEFAULT" && at->second == e.value)) << e.keyword;
    }
    EXPECT_EQ(general_keywords.entries.size(), 42u);
    EXPECT_EQ(general.size(), 41u);

    std::set<int> named_modes;
    for (const auto& e : mode_names.entries) {
        EXPECT_TRUE(named_modes.insert(e.value).second) << e.keyword;
        EXPECT_EQ(mode_name(e.value), e.keyword);
        EXPECT_EQ(mode_index_of(e.keyword), e.value);
        const kvl_bind<int> values = mode_value_keywords(e.value);
        std::set<std::string_view> keywords;
        std::set<int> seen;
        for (const auto& v : values.entries) {
            EXPECT_TRUE(keywords.insert(v.keyword).second) << v.keyword;
            EXPECT_TRUE(seen.insert(v.value).second) << v.keyword;
            EXPECT_TRUE(v.value >= 0 && v.value < mode_option_counts.at(e.value)) << v.keyword;
        }
        // A mode with no keywords of its own is skipped here; such modes read the general keywords
        // instead, as KeywordsAreExact shows for MODE_SUBMODE.
        if (!values.entries.empty()) {
            EXPECT_EQ(int(values.entries.size()), mode_option_counts.at(e.value))
                << e.keyword << ": every value named";
        }
    }
    EXPECT_EQ(named_modes.size(), 18u);
    EXPECT_FALSE(named_modes.count(INFO_WINDOW_MODE));
    EXPECT_THROW(mode_name(INFO_WINDOW_MODE), std::invalid_argument);
    EXPECT_THROW(mode_name(MODE_COUNT), std::invalid_argument);
    EXPECT_EQ(block_keywords.get_value("DefCommandSet"), 1);
    EXPECT_EQ(block_keywords.get_value("DefSequence"), 2);
}

// Keywords match byte for byte: a change of case or a trailing blank is refused, and the table's
// own spellings such as 1SIDERIAL_DAY are the only ones read, so 1SIDEREAL_DAY throws. A general
// keyword does not read for a mode with its own list: 1AU fails for MODE_MAIN.
TEST(Keywords, KeywordsAreExact) {
    const struct {
        int mode;
        const char* keyword;
        int value;  // -1: no such keyword
    } cases[] = {
        {MODE_MAIN, "MODE_MAIN_SPACE", 1},
        {MODE_MAIN, "mode_main_space", -1},
        {MODE_MAIN, "MODE_MAIN_SPACE ", -1},
        {TIME_STEP, "1SIDERIAL_DAY", 6},
        {TIME_STEP, "1SIDEREAL_DAY", -1},
        {VIEW_UP_DIRECTION, "VIEW_UP_DIRECTION_EQUITORIAL_NORTH", 2},
        {FONT_SIZE, "FONT_SIZE_ARBITRARY_VALUE", 5},
        {MODE_DISPMODE, "MODE_DISPLAY_DOME_MASTER", 5},
        {MODE_MAIN, "1AU", -1},
        // Modes without keywords of their own take the general ones: EnterSubMode(1AU) enters 1.
        {MODE_SUBMODE, "1AU", 1},
        {MODE_SUBMODE, "SUBMODE_POINTER", 7},
        {TARGET, "DEFAULT", 2},
    };
    for (const auto& c : cases) {
        // A value of -1 marks a keyword that must throw std::invalid_argument rather than return a
        // sentinel.
        if (c.value < 0)
            EXPECT_THROW(mode_keyword_value(c.mode, c.keyword), std::invalid_argument) << c.keyword;
        else
            EXPECT_EQ(mode_keyword_value(c.mode, c.keyword), c.value) << c.keyword;
    }
    EXPECT_EQ(general_keywords.get_value("DEFAULT"), 2) << "ChangeSpeed and ChangeStarBrightness alike";
    // get_value on the general table is exact too, so the lower-case form throws.
    EXPECT_THROW(general_keywords.get_value("default"), std::invalid_argument);
}

// Only types 26 to 39, less 27 and 38, stand for one mode each; every other type up to 45 must
// throw, including ones rows use such as 16, 21 and 22, and the loop runs past the highest type
// any row has.
TEST(Keywords, ParameterTypesOfOneModeReadThatMode) {
    const std::map<int, int> expected = {
        {26, MODE_MAIN}, {28, MODE_DISPMODE},    {29, TIME_STEP},         {30, ATMOSPHERE},
        {31, ZOOM},      {32, TOPO_ZOOM},        {33, LANDING},           {34, STAR_MARK},
        {35, MILKYWAY},  {36, VIEW_TARGET_MODE}, {37, VIEW_UP_DIRECTION}, {39, FONT_SIZE}};
    for (int type = 0; type <= 45; ++type) {
        const auto found = expected.find(type);
        if (found != expected.end())
            EXPECT_EQ(mode_of_param_type(type), found->second) << type;
        else
            EXPECT_THROW(mode_of_param_type(type), std::invalid_argument) << type;
    }
}

// Ten times the named distance, in parsecs: 1 AU is 4.848136811076368e-6 pc, 1 km is
// 1 / 3.0856775813175964e13 pc, 1 ly is 0.3066013938028169 pc.
TEST(Keywords, ScalePresetsAreTenTimesTheirName) {
    // Worked example: 10KAU names 10,000 AU, ten times that is 1e5 AU, and 1e5 times
    // 4.848136811076368e-6 pc gives 0.4848136811076368 pc; 10GLY names 1e10 ly, so 1e11 ly times
    // 0.3066013938028169 pc gives 3.066013938028169e10 pc.
    const struct {
        const char* keyword;
        double parsecs;
    } cases[] = {
        {"10MKM", 1e8 / 3.0856775813175964e13},
        {"1AU", 4.848136811076368e-5},
        {"100AU", 4.848136811076368e-3},
        {"10KAU", 0.4848136811076368},
        {"1LY", 3.066013938028169},
        {"1KLY", 3066.013938028169},
        {"10GLY", 3.066013938028169e10},
    };
    // Each preset is looked up as a general keyword first, since scale_preset_distance takes that
    // value, not the keyword text.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(scale_preset_distance(general_keywords.get_value(c.keyword)), c.parsecs)
            << c.keyword;
    // Preset values beyond the table at either end are refused with std::invalid_argument.
    EXPECT_THROW(scale_preset_distance(17), std::invalid_argument);
    EXPECT_THROW(scale_preset_distance(-1), std::invalid_argument);
}

// dynamic_pointer_cast yields null when the built command is not a kvl_command<T>, so each later
// ASSERT_TRUE checks the class and the value type at once.
template <class T>
std::shared_ptr<kvl_command<T>> as(const std::shared_ptr<kvl_command_base>& command) {
    return std::dynamic_pointer_cast<kvl_command<T>>(command);
}

// A command of the right class and id, from a value of the type each parameter type reads.
TEST(CommandBuilder, EveryRowBuildsItsCommand) {
    for (const command_bind& row : command_table) {
        SCOPED_TRACE(std::string(row.name));
        const int id = row.command_id;
        // Each case hands build_command a value of the C++ type that parameter type reads, then
        // checks the id and that the value came through unchanged.
        switch (row.param_type) {
        case 0: {
            const auto c = std::dynamic_pointer_cast<kvl_command_no_param>(build_command(row));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, id);
            break;
        }
        case 1: {
            const auto c = as<std::string>(build_command(row, std::string("x")));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, id);
            EXPECT_EQ(c->value, "x");
            break;
        }
        case 2: {
            const auto c =
                as<std::vector<std::string>>(build_command(row, std::vector<std::string>{"a", ""}));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, id);
            EXPECT_EQ(c->value, (std::vector<std::string>{"a", ""}));
            break;
        }
        case 6:
        case 20: {
            const auto c = as<int>(build_command(row, 3));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, id);
            EXPECT_EQ(c->value, 3);
            break;
        }
        case 8: {
            const auto c = as<float>(build_command(row, 1.5f));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, id);
            EXPECT_EQ(c->value, 1.5f);
            break;
        }
        // Types 10 and 23, the SetJDTT and SetDateTime rows, must build id 59, the id their rows
        // carry; type 24, the scale rows, keeps its row's own id, 42 or 43.
        case 10:
        case 23:
        case 24: {
            const auto c = as<double>(build_command(row, 2.5));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, row.param_type == 24 ? id : 59);
            EXPECT_EQ(c->value, 2.5);
            break;
        }
        case 25: {
            // A JD in UT becomes the JD(TT) of COMMAND_SET_TIME: Delta T was about 63.8 s at J2000.
            const auto c = as<double>(build_command(row, 2451545.0));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, 59);
            EXPECT_NEAR((c->value - 2451545.0) * 86400, 63.8, 0.2);
            break;
        }
        case 11: {
            const auto c = as<vector2<float>>(build_command(row, vector2<float>{135, 35}));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, id);
            EXPECT_EQ(c->value, (vector2<float>{135, 35}));
            break;
        }
        case 15: {
            const auto c = as<quaternion<double>>(build_command(row, quaternion<double>{0, 1, 0, 0}));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, id);
            EXPECT_EQ(c->value, (quaternion<double>{0, 1, 0, 0}));
            break;
        }
        // SetMode takes a whole mode_option, mode and value, and must build id 19 carrying it
        // unchanged.
        case 16: {
            const auto c = as<mode_option>(build_command(row, mode_option{ZOOM, 2}));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, 19);
            EXPECT_EQ(c->value, (mode_option{ZOOM, 2}));
            break;
        }
        // Time and date values are checked by one field each, enough to show the value passed
        // through; they must build ids 60 and 61.
        case 17: {
            const auto c = as<kvl_time_prm>(build_command(row, kvl_time_prm{1, 2, 3.5}));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, 60);
            EXPECT_EQ(c->value.second, 3.5);
            break;
        }
        case 18: {
            const auto c = as<kvl_date_prm>(build_command(row, kvl_date_prm{2024, 3, 1}));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, 61);
            EXPECT_EQ(c->value.day, 1);
            break;
        }
        case 21:
        case 22: {
            // Outside a sequence ChangeTarget animates; SetTarget, and either inside a sequence, set the
            // mode.
            const int mode = row.param_type == 21 ? TARGET : VIEW_TARGET;
            // Called without in_sequence, only the rows whose id is not 19, ChangeTarget with 40
            // and ChangeViewTarget with 41, must give an int command.
            const auto animated = as<int>(build_command(row, 8));
            EXPECT_EQ(animated != nullptr, id != 19);
            if (animated) {
                EXPECT_EQ(animated->id, id);
            }
            // Whichever call builds a mode_option must carry id 19 and the target or view-target
            // mode with the value 8; the check after the loop then requires that one is always
            // built inside a sequence.
            for (const bool in_sequence : {false, true}) {
                const auto set = as<mode_option>(build_command(row, 8, in_sequence));
                if (!set) continue;
                EXPECT_EQ(set->id, 19);
                EXPECT_EQ(set->value, (mode_option{mode, 8}));
            }
            EXPECT_TRUE(as<mode_option>(build_command(row, 8, true)));
            break;
        }
        // The remaining types are the one-mode types; the value 1 must arrive as
        // mode_option{mode_of_param_type(type), 1} under id 19.
        default: {
            const auto c = as<mode_option>(build_command(row, 1));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->id, 19);
            EXPECT_EQ(c->value, (mode_option{mode_of_param_type(row.param_type), 1}));
        }
        }
    }
}

// Both ways of naming MODE_MAIN_SPACE must build the same command: id 19 with mode 0, which is
// mode_index_of("MODE_MAIN"), and value 1.
TEST(CommandBuilder, TheModeFamilyGivesOneCommand) {
    const auto main_mode = as<mode_option>(
        build_command(*find_command_bind("SetMainMode"), mode_keyword_value(MODE_MAIN, "MODE_MAIN_SPACE")));
    const auto set_mode = as<mode_option>(
        build_command(*find_command_bind("SetMode"),
                      mode_option{mode_index_of("MODE_MAIN"),
                                  mode_keyword_value(mode_index_of("MODE_MAIN"), "MODE_MAIN_SPACE")}));
    ASSERT_TRUE(main_mode && set_mode);
    EXPECT_EQ(main_mode->id, 19);
    EXPECT_EQ(set_mode->id, 19);
    EXPECT_EQ(main_mode->value, (mode_option{0, 1}));
    EXPECT_EQ(set_mode->value, (mode_option{0, 1}));
}

// build_command converts nothing: a string for a double row, vector2<double> for a vector2<float>
// row, a value for a row without one, and no value or a double for a float row all throw
// std::invalid_argument.
TEST(CommandBuilder, AValueOfAnotherTypeIsRefused) {
    EXPECT_THROW(build_command(*find_command_bind("SetScale"), std::string("1AU")), std::invalid_argument);
    EXPECT_THROW(build_command(*find_command_bind("SetLonLat"), vector2<double>{1, 2}),
                 std::invalid_argument);
    EXPECT_THROW(build_command(*find_command_bind("GoToTarget"), 1), std::invalid_argument);
    EXPECT_THROW(build_command(*find_command_bind("SetSpeedFactor")), std::invalid_argument);
    EXPECT_THROW(build_command(*find_command_bind("SetSpeedFactor"), 1.0), std::invalid_argument);
    // A hand-made row of type 5, a type no table row has, is refused even with a value supplied.
    const command_bind byte_vector_row{"Bits", 88, 5};
    EXPECT_THROW(build_command(byte_vector_row, std::string()), std::invalid_argument);
}

}  // namespace
