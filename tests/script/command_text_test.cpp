/*
 * Tests how script command text is read. parse_command_into_set looks a command name up, reads its
 * argument text by the row's parameter type and appends the command to a kvl_command_set. describe
 * renders that command as short text, so each case compares against a string such as "19 mode
 * 0=1", with an empty string for a line that added nothing. The fixture's scene gives object names
 * their indices. Further tests cover date-time conversion checked with ERFA, scale presets, the
 * text helpers, numbers under another locale, and menu-file groups turned into menu_command_sets
 * under command_tables_lock.
 */
#include <erfa.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "command_describe.h"
#include "core/time_scales.h"
#include "formats/command_ids.h"
#include "formats/key_value_groups.h"
#include "formats/locks.h"
#include "script/argument_converters.h"
#include "script/command_parser.h"
#include "script/menu_command_sets.h"
#include "script/object_table.h"
#include "script/text_helpers.h"
#include "script/time_text.h"
#include "support/named_objects.h"

namespace {

// A scene with two objects.
class CommandText : public testing::Test {
  protected:
    // The first three names are empty, so EARTH reads as index 3 and MARS as 4, as the expected
    // "19 mode 15=3" and "40 int 4" show.
    named_scene_objects objects{{"", "", "", "EARTH", "MARS"}};
};

// What one line adds to an empty set: "" for nothing.
std::string parsed(std::string_view name, std::string_view arguments, bool in_sequence = false) {
    // A fresh set per call, so the result shows only what this one line added; more than one
    // command is reported as a failure, and the first is still described.
    kvl_command_set set;
    parse_command_into_set(set, name, arguments, in_sequence);
    if (set.commands.empty()) return "";
    EXPECT_EQ(set.commands.size(), 1u) << name;
    return describe(*set.commands[0]);
}

struct line_case {
    const char* name;
    const char* arguments;
    const char* expected;
};

TEST_F(CommandText, EachParameterTypeReadsItsArgumentText) {
    // Worked cases: "135.0 ,35.0" fails because a blank comes before the comma. AdvanceTimeStep
    // reads 3.0 as 3 and 1e3 as 1000 but refuses 3.7, and 2147483648 is one past the largest
    // 32-bit int, so it is refused like -2147483649. SetMode "TIME_STEP, 1DAY" gives mode 3 with
    // value 7, while a third item or a missing second one adds nothing. A refused line adds
    // nothing rather than throwing, which is why those cases expect an empty string.
    const line_case cases[] = {
        // Names ignore ASCII case; keywords are exact.
        {"setmainmode", "MODE_MAIN_PLANETARIUM", "19 mode 0=0"},
        {"SetMainMode", "mode_main_planetarium", ""},
        {"SETMAINMODE", "MODE_MAIN_SPACE", "19 mode 0=1"},
        {"NoSuchCommand", "1", ""},
        {"Set Main Mode", "MODE_MAIN_SPACE", ""},
        // A punctuation mark follows its number directly; a blank of the pattern takes any blanks.
        {"SetLonLat", "135.0, 35.0", "84 (135, 35)"},
        {"SetLonLat", "135.0,35.0", "84 (135, 35)"},
        {"SetLonLat", "135.0 ,35.0", ""},
        {"SetLonLat", "135.0 , 35.0", ""},
        {"SetLonLat", "135.0", ""},
        {"SetLonLat", "1e39, 0", ""},
        // Nothing but blanks follows the last field; numbers are finite and within their type.
        {"SetJDTT", "2451545.0xyz", ""},
        {"SetJDTT", "2451545.0 ", "59 double 2451545"},
        {"SetLonLat", "135.0, 35.0 deg", ""},
        {"SetSpeedFactor", "1.5x", ""},
        {"SetTime", "21:05:30.5 pm", ""},
        {"SetDate", "2024/3/1st", ""},
        {"SetOrientation", "0.5, -0.5, 0.5, -0.5, 1", ""},
        {"SetJDTT", "  +2451545.25", "59 double 2451545.25"},
        {"SetJDTT", "1.5e6", "59 double 1500000"},
        {"SetJDTT", "+-1", ""},
        {"SetJDTT", "nan", ""},
        {"SetJDTT", "inf", ""},
        {"SetJDTT", "1e999", ""},
        {"SetJDTT", "", ""},
        {"SetJDTT", "x1", ""},
        {"AdvanceTimeStep", "-3", "63 int -3"},
        // A fraction or an exponent is read with the number: 3.7 steps are no whole number of them.
        {"AdvanceTimeStep", "3.7", ""},
        {"AdvanceTimeStep", "3.0", "63 int 3"},
        {"AdvanceTimeStep", "1e3", "63 int 1000"},
        {"AdvanceTimeStep", "100000", "63 int 100000"},
        {"AdvanceTimeStep", "2147483648", ""},
        {"AdvanceTimeStep", "-2147483649", ""},
        {"AdvanceTimeStep", "0x10", ""},
        {"AdvanceTimeStep", "5abc", ""},
        {"SetSpeedFactor", "1.5", "51 float 1.5"},
        {"SetSpeedFactor", "1e39", ""},
        {"SetTime", "21:05:30.5", "60 time 21:5:30.5"},
        {"SetTime", "21:05", ""},
        {"SetTime", "21 :05:00", ""},
        {"SetDate", "2024/3/1", "61 date 2024/3/1"},
        {"SetDate", "2024-3-1", ""},
        {"SetOrientation", "0.5, -0.5, 0.5, -0.5", "74 q(0.5, -0.5, 0.5, -0.5)"},
        {"SetOrientation", "1, 0, 0", ""},
        // Mode options: a mode name and one of its keywords, exactly two items.
        {"SetMode", "TIME_STEP, 1DAY", "19 mode 3=7"},
        {"SetMode", "TIME_STEP,1DAY", "19 mode 3=7"},
        {"SetMode", "time_step, 1DAY", ""},
        {"SetMode", "TIME_STEP, 1DAY, 1SEC", ""},
        {"SetMode", "TIME_STEP", ""},
        {"SetMilkyWay", "MILKYWAY_IR", "19 mode 9=3"},
        {"SetFontSize", "FONT_SIZE_SMALLER", "19 mode 14=3"},
        {"SetFontSize", "1", ""},
        // General keywords.
        {"EnterSubMode", "SUBMODE_MENU", "21 int 2"},
        {"EnterSubMode", "submode_menu", ""},
        {"EnterSubMode", "2", ""},
        // Object names, exact; ChangeTarget animates outside sequences.
        {"SetTarget", "EARTH", "19 mode 15=3"},
        {"SetTarget", "earth", ""},
        {"SetTarget", "PLUTO", ""},
        {"ChangeTarget", "MARS", "40 int 4"},
        {"SetViewTarget", "MARS", "19 mode 16=4"},
        {"ChangeViewTarget", "MARS", "41 int 4"},
        // Scale: a preset, else a number.
        {"SetScale", "3.5e9", "42 double 3500000000"},
        {"SetScale", "foo", ""},
        // Lists: quoted items keep their commas, empty items stay.
        {"SwitchOn", "", "9 []"},
        {"SwitchOn", "SUN_DISP, \"PLANET_DISP, ORBIT\" ,", "9 [SUN_DISP|PLANET_DISP, ORBIT|]"},
        {"SetKeyGroup", " G ,\tA ", "3 [G|A]"},
        // Strings as written; no value at all.
        {"AdvanceTime", "2 h", "64 \"2 h\""},
        {"SetModesToDefault", "", "none 20"},
    };
    for (const line_case& c : cases)
        EXPECT_EQ(parsed(c.name, c.arguments), c.expected) << c.name << "(" << c.arguments << ")";
}

// Inside a sequence even ChangeTarget and ChangeViewTarget set the target mode at once, giving the
// same kind of mode command SetTarget gives, with MARS as 4.
TEST_F(CommandText, InASequenceTheTargetIsSetAtOnce) {
    EXPECT_EQ(parsed("ChangeTarget", "MARS", true), "19 mode 15=4");
    EXPECT_EQ(parsed("ChangeViewTarget", "MARS", true), "19 mode 16=4");
    EXPECT_EQ(parsed("SetTarget", "EARTH", true), "19 mode 15=3");
}

// With the scene's names cleared, EARTH resolves to no object, and the line adds nothing instead
// of throwing.
TEST_F(CommandText, WithoutAScenesKeyIndexNoNameIsAnObject) {
    clear_scene_objects();
    EXPECT_EQ(parsed("SetTarget", "EARTH"), "");
}

// Types no row of the table has are read all the same; the types without a script form are refused
// and leave the set as it was.
TEST_F(CommandText, TypesWithoutARowAndTypesWithoutAScriptForm) {
    // parse_command_line is given a made-up row, name X and id 99, so only the parameter type
    // decides how the text reads. Type 3 reads key:value items and keeps only those with both
    // parts: "a:1, b, :c, d:e:f, " gives a=1 and d=e.
    const struct {
        int type;
        const char* arguments;
        const char* expected;
    } accepted[] = {
        {12, "1.5, 2.5", "99 (1.5, 2.5)"},
        {14, "1, 2, 3", "99 (1, 2, 3)"},
        {3, "a:1, b, :c, d:e:f, ", "99 {a=1;d=e}"},
        {3, "", "99 {}"},
    };
    for (const auto& c : accepted) {
        kvl_command_set set;
        parse_command_line(set, {"X", 99, c.type}, c.arguments, false);
        ASSERT_EQ(set.commands.size(), 1u) << c.type;
        EXPECT_EQ(describe(*set.commands[0]), c.expected) << c.type;
    }
    // The refused types include gaps inside the table's range and values outside it, -1 and 1000.
    for (int type : {4, 5, 7, 9, 13, 19, 27, 38, 40, 1000, -1}) {
        kvl_command_set set;
        // The set holds one command before the call, so a count still at one after the throw shows
        // the refused line appended nothing.
        set.add_command_no_param(COMMAND_FRAME);
        EXPECT_THROW(parse_command_line(set, {"X", 99, type}, "1", false), std::invalid_argument) << type;
        EXPECT_EQ(set.commands.size(), 1u) << type;
    }
}

// 2024-03-01 21:00 at nine hours east of Greenwich is 12:00 UT; JD(TT) = JD(UT) + Delta T. ERFA gives
// the date; TT - UTC = 32.184 s + TAI - UTC, and UT1 stayed within a second of UTC.
TEST_F(CommandText, DateTimeIsCivilTimeInItsZoneAsTT) {
    // eraCal2jd returns 0 and splits the JD of 0h on the date into jd0 + mjd, 2460370.5 in all, so
    // adding 0.5 gives 12:00 UT, 2460371.0. eraDat gives TAI - UTC for that day, and TT runs
    // 32.184 s ahead of TAI. The one-second tolerance covers UT1 - UTC.
    double jd0 = 0, mjd = 0, tai_utc = 0;
    ASSERT_EQ(eraCal2jd(2024, 3, 1, &jd0, &mjd), 0);
    ASSERT_EQ(eraDat(2024, 3, 1, 0.5, &tai_utc), 0);
    const double jd_ut = jd0 + mjd + 0.5;
    const double expected = jd_ut + (32.184 + tai_utc) / 86400.0;

    const double zoned = parse_date_time_prm("2024/3/1 21:00:00 9");
    EXPECT_NEAR(zoned, expected, 1.0 / 86400.0);
    // The zone counts hours east of Greenwich: 21:00 at +9 and 3:00 at -9 are both 12:00 UT, the
    // same instant as the bare 12:00.
    EXPECT_NEAR(parse_date_time_prm("2024/3/1 12:00:00"), zoned, 1e-9) << "without a zone the time is UT";
    EXPECT_THROW(parse_date_time_prm("2024/3/1 12:00:00 x"), std::invalid_argument)
        << "a zone that does not read";
    EXPECT_NEAR(parse_date_time_prm("2024/3/1 3:00:00 -9"), zoned, 1e-9);
    // A date alone, or a time without seconds, is refused.
    EXPECT_THROW(parse_date_time_prm("2024/3/1"), std::invalid_argument);
    EXPECT_THROW(parse_date_time_prm("2024/3/1 21:00"), std::invalid_argument);

    kvl_command_set set;
    parse_command_into_set(set, "SetDateTime", "2024/3/1 21:00:00 9", false);
    // 2460371.0 is the JD at 12:00 UT on 2024-03-01, so SetJDUT must land on the same JD(TT) as
    // the zoned SetDateTime, both under COMMAND_SET_TIME.
    parse_command_into_set(set, "SetJDUT", "2460371.0", false);
    ASSERT_EQ(set.commands.size(), 2u);
    const auto* date_time = dynamic_cast<const kvl_command<double>*>(set.commands[0].get());
    const auto* jd_ut_command = dynamic_cast<const kvl_command<double>*>(set.commands[1].get());
    ASSERT_TRUE(date_time && jd_ut_command);
    EXPECT_EQ(date_time->id, COMMAND_SET_TIME);
    EXPECT_EQ(date_time->value, zoned);
    EXPECT_EQ(jd_ut_command->id, COMMAND_SET_TIME);
    EXPECT_NEAR(jd_ut_command->value, zoned, 1e-9);
}

// A preset sets ten times the distance it names: 1AU gives 10 AU. 1 pc = 648000/pi AU, within the
// rounding of the stored arcsecond.
TEST_F(CommandText, ScalePresetsAreTenTimesTheirName) {
    // pi / 648000 is the AU in parsecs, the inverse of 648000/pi AU per pc; comparing ratios to 1
    // within 1e-10 bounds the relative error whatever the size of the value.
    const double au_in_pc = std::numbers::pi / 648000.0;
    kvl_command_set set;
    parse_command_into_set(set, "SetScale", "1AU", false);
    parse_command_into_set(set, "ChangeScale", "10AU", false);
    ASSERT_EQ(set.commands.size(), 2u);
    const auto* one = dynamic_cast<const kvl_command<double>*>(set.commands[0].get());
    const auto* ten = dynamic_cast<const kvl_command<double>*>(set.commands[1].get());
    ASSERT_TRUE(one && ten);
    EXPECT_EQ(one->id, COMMAND_SET_SCALE);
    EXPECT_NEAR(one->value / (10 * au_in_pc), 1, 1e-10);
    EXPECT_EQ(ten->id, COMMAND_CHANGE_SCALE);
    EXPECT_NEAR(ten->value / (100 * au_in_pc), 1, 1e-10);
}

// Results follow strcmp's sign on the folded text, with a shorter prefix ordering first. '[' and
// '{' differ only in the bit that separates upper-case from lower-case letters, so a fold that
// just cleared that bit would equate them.
TEST(ScriptText, StricmpFoldsAsciiLettersOnly) {
    EXPECT_EQ(stricmp("SetTarget", "settarget"), 0);
    EXPECT_EQ(stricmp("", ""), 0);
    EXPECT_LT(stricmp("abc", "ABD"), 0);
    EXPECT_GT(stricmp("b", "A"), 0);
    EXPECT_GT(stricmp("ab", "a"), 0);
    EXPECT_LT(stricmp("a", "ab"), 0);
    EXPECT_NE(stricmp("[", "{"), 0) << "only letters fold";
    EXPECT_NE(stricmp("\xC3\x89", "\xC3\xA9"), 0) << "non-ASCII letters do not fold";
    EXPECT_EQ(stricmp(std::string_view("ab\0x", 4), "AB"), 0) << "a NUL ends the text";
}

// An empty text still gives one empty piece; pieces lose surrounding blanks and their quotes,
// while separators inside quotes stay.
TEST(ScriptText, SplittersKeepEmptyPiecesAndQuotedSeparators) {
    using list = std::vector<std::string>;
    EXPECT_EQ(split_key_value("", ",", " \t\n"), list{""});
    EXPECT_EQ(split_key_value(" a ,\"b, c\" ,, ", ",", " \t\n"), (list{"a", "b, c", "", ""}));
    EXPECT_EQ(split_key_value("k:\"v:w\"", ":", " "), (list{"k", "v:w"}));

    const struct {
        const char* text;
        const char* head;
        const char* inner;
    } brackets[] = {
        {"Name(args)", "Name", "args"},
        {" Name ( a, b )  tail", "Name", "a, b"},
        {"f(g(x))", "f", "g(x)"},
        {"a)b(c d", "a)b", "c d"},
        {"()", "", ""},
    };
    // The head is the trimmed text before the opening bracket and inner the trimmed text inside;
    // nested brackets stay in inner, so f(g(x)) keeps g(x).
    for (const auto& b : brackets) {
        const bracket_split split = split_at_brackets(b.text, '(', ')');
        EXPECT_EQ(split.head, b.head) << b.text;
        EXPECT_EQ(split.inner, b.inner) << b.text;
    }
    // Text without an opening bracket, or with only one of the pair, throws std::invalid_argument.
    EXPECT_THROW(split_at_brackets("AtExit:", '(', ')'), std::invalid_argument);
    EXPECT_THROW(split_at_brackets("Name(", '(', ')'), std::invalid_argument);
    EXPECT_THROW(split_at_brackets("Name)", '(', ')'), std::invalid_argument);
}

// Case is ignored but blanks are not, and no word other than true or false is read.
TEST(ScriptText, TrueAndFalse) {
    EXPECT_TRUE(parse_true_false("True"));
    EXPECT_TRUE(parse_true_false("TRUE"));
    EXPECT_FALSE(parse_true_false("false"));
    EXPECT_THROW(parse_true_false("yes"), std::invalid_argument);
    EXPECT_THROW(parse_true_false(" True"), std::invalid_argument);
}

// The unit is read into nine characters: a longer word is no unit.
TEST(ScriptText, TimeUnitsAreNineCharactersAtMost) {
    const double base = 2451545.0;
    EXPECT_DOUBLE_EQ(parse_time_with_unit(base, "3 m"), base + 3.0 / 1440);
    EXPECT_DOUBLE_EQ(parse_time_with_unit(base, "1.5DAY"), base + 1.5);
    EXPECT_DOUBLE_EQ(parse_time_with_unit(base, "90 Sec"), base + 90.0 / 86400);
    // "hourhourh" has nine letters and runs past the unit's limit, so no unit is read and the time
    // comes back unchanged, as it does when the number is missing.
    EXPECT_EQ(parse_time_with_unit(base, "1 hourhourh"), base);
    EXPECT_EQ(parse_time_with_unit(base, "h"), base);
}

// Another numeric locale must not change how script numbers read.
TEST(ScriptText, NumbersReadTheSameInAnyLocale) {
    // The locale name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const float value = parse_float_e("1.5");
    const vector2<double> pair = parse_vector2d_prm("1.25, 2");
    // The old locale is restored before any check, so later tests read numbers under it even when
    // these checks fail.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(value, 1.5f);
    EXPECT_EQ(pair, (vector2<double>{1.25, 2}));
}

// Menu-file groups: every line that converts counts; a group without one keeps the older set.
TEST_F(CommandText, MenuGroupsBecomeMenuCommandSets) {
    {
        // menu_command_sets is shared, so it is emptied under command_tables_lock before the test
        // starts.
        const std::lock_guard lock(command_tables_lock());
        menu_command_sets.clear();
    }
    // In GO only SetTarget(EARTH) and ChangeTarget(MARS) convert: the unknown name, the bare
    // SetScale without brackets and SetLonLat with a blank before its comma are skipped. The
    // unnamed angle group and the square MENU group make no set.
    key_value_groups first;
    first.angle_groups["GO"] = {{"SetTarget(EARTH)", ""},
                                {"NoSuchCommand(1)", ""},
                                {"SetScale", ""},
                                {"SetLonLat(1 , 2)", ""},
                                {"ChangeTarget(MARS)", ""}};
    first.angle_groups["KEEP"] = {{"SetScale(1e10)", ""}};
    first.angle_groups[""] = {{"SetScale(1)", ""}};
    first.square_groups["MENU"] = {{"SetScale(2)", ""}};
    define_command_sets(first);

    // Every line of the second KEEP fails, so the KEEP set from the first call stays; GO has a
    // line that converts and is replaced by SetScale(3).
    key_value_groups second;
    second.angle_groups["KEEP"] = {{"SetScale(foo)", ""}, {"SetTarget(PLUTO)", ""}, {"", ""}};
    second.angle_groups["GO"] = {{"SetScale(3)", ""}};
    define_command_sets(second);

    const std::lock_guard lock(command_tables_lock());
    ASSERT_EQ(menu_command_sets.size(), 2u) << "no unnamed set, no menu group";
    EXPECT_EQ(describe(menu_command_sets["GO"].commands), "  42 double 3\n");
    EXPECT_EQ(describe(menu_command_sets["KEEP"].commands), "  42 double 1e+10\n");
    menu_command_sets.clear();

    // Defined again into an empty table, GO shows the two lines of the first group that converted.
    define_command_sets(first);
    EXPECT_EQ(describe(menu_command_sets["GO"].commands), "  19 mode 15=3\n  40 int 4\n")
        << "ChangeTarget animates in a menu";
    menu_command_sets.clear();
}

}  // namespace
