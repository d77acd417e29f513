/*
 * Tests commands that take names, lists or times through the command engine: named command sets in
 * slots, key groups, transition parameters, time changes, where list commands go and which are
 * archived, UI strings, and language text files. SetUp gives MARK a handler that records "mark N",
 * so take_effects shows the order in which a set ran. SetUp and TearDown both clear the two key
 * groups and every command set slot. TearDown also drops the running sequence, the animations and
 * the program slot's sequence, resets the time zone and applies any pending time. Tests that check
 * records take the controller role for their own scope.
 */
#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/current_time.h"
#include "core/time_scales.h"
#include "formats/key_groups.h"
#include "formats/paths.h"
#include "formats/programs.h"
#include "formats/switch_ids.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "script/animations.h"
#include "script/command.h"
#include "script/command_def_file.h"
#include "script/command_parser.h"
#include "script/command_set_exec.h"
#include "script/command_set_guard.h"
#include "script/command_set_tables.h"
#include "script/language_texts.h"
#include "script/sequences.h"
#include "script/time_commands.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/scratch_directory.h"

namespace {

using calls = std::vector<std::string>;
using items = std::vector<std::string>;

// An int command without a handler of its own, which the tests give one that records its value.
constexpr int MARK = COMMAND_SET_EXTRA_ROTATIONS;

// Its exec throws and its next state is the state it was given, so a set can be run with a command
// that fails partway.
struct throwing_command final : kvl_command_base {
    void exec() const override { throw std::runtime_error("broken"); }
    kvl_state_object calc_next_state(const kvl_state_object& state) const override { return state; }
};

// One MARK command per value, in the given order; running the set records "mark v" for each.
kvl_command_set marks(std::initializer_list<int> values) {
    kvl_command_set set;
    for (const int value : values) set.add_command(MARK, value);
    return set;
}

class ListCommands : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        set_command_handler<int>(MARK,
                                 [](const int& value) { record_effect("mark " + std::to_string(value)); });
        for (const char* group : {"G", "H"}) clear_key_group(group);
        for (int slot = 0; slot < COMMAND_SET_SLOTS; ++slot) clear_command_set_slot(slot);
    }
    void TearDown() override {
        for (const char* group : {"G", "H"}) clear_key_group(group);
        for (int slot = 0; slot < COMMAND_SET_SLOTS; ++slot) clear_command_set_slot(slot);
        forget_running_sequence();
        clear_animations();
        clear_sequence_slot(PROGRAM_SLOT);
        set_time_zone(0);
        update_positions_if_time_changed();  // no pending time left for the next test
        command_engine_test::TearDown();
    }
    static void exec_set(const std::string& name) { exec_command(COMMAND_EXEC_COMMAND_SET, name); }
    static void exec_items(int id, const items& list) { exec_command(id, list); }
    // nullopt tells a missing group from an empty one. Members come back as a set, so comparisons
    // ignore order.
    static std::optional<std::set<std::string>> group(const char* name) {
        if (!key_group_exists(name)) return std::nullopt;
        const key_group& g = get_key_group(name);
        return std::set<std::string>(g.begin(), g.end());
    }
};

TEST_F(ListCommands, ExecCommandSetRunsTheFirstSlotThatHoldsTheName) {
    // BOTH is in two slots, and only the state-file slot's marks 1 and 2 run, so that slot is
    // searched first. PROGRAM runs mark 4 from the program slot. NEITHER runs nothing, and so does
    // "both", because names are matched with their case.
    store_command_set(STATE_FILE_SLOT, "BOTH", marks({1, 2}));
    store_command_set(PROGRAM_SLOT, "BOTH", marks({3}));
    store_command_set(PROGRAM_SLOT, "PROGRAM", marks({4}));
    exec_set("BOTH");
    exec_set("PROGRAM");
    exec_set("NEITHER");
    exec_set("both");
    EXPECT_EQ(take_effects(), (calls{"mark 1", "mark 2", "mark 4"}));
}

// The failing command ends its own set; the set that ran it goes on, and so does the issuer.
TEST_F(ListCommands, AThrowingCommandEndsOnlyItsSet) {
    kvl_command_set inner = marks({1});
    inner.commands.push_back(std::make_shared<throwing_command>());
    inner.add_command(MARK, 2);
    store_command_set(PROGRAM_SLOT, "INNER", inner);
    store_command_set(STATE_FILE_SLOT, "INNER_TOO", marks({9}));
    kvl_command_set outer;
    outer.add_command(COMMAND_EXEC_COMMAND_SET, std::string("INNER"));
    outer.add_command(MARK, 3);
    store_command_set(PROGRAM_SLOT, "OUTER", outer);
    const scoped_machine_role controller(machine_role::controller);
    exec_set("OUTER");
    // The throw ends INNER after mark 1, so mark 2 never runs, while OUTER goes on to mark 3.
    // INNER_TOO is never named and adds nothing.
    EXPECT_EQ(take_effects(), (calls{"mark 1", "mark 3"}));
    // Controller role is on, yet running a set archives nothing for the set itself.
    EXPECT_TRUE(take_records().empty()) << "ExecCommandSet writes no record of its own";
}

TEST_F(ListCommands, SetsThatCallThemselvesStopAtTheDepthLimit) {
    kvl_command_set loop = marks({1});
    loop.add_command(COMMAND_EXEC_COMMAND_SET, std::string("LOOP"));
    store_command_set(PROGRAM_SLOT, "LOOP", loop);
    kvl_command_set a = marks({2}), b = marks({3});
    a.add_command(COMMAND_EXEC_COMMAND_SET, std::string("B"));
    b.add_command(COMMAND_EXEC_COMMAND_SET, std::string("A"));
    store_command_set(PROGRAM_SLOT, "A", a);
    store_command_set(PROGRAM_SLOT, "B", b);

    exec_set("LOOP");
    // Each nested level records one mark before it recurses, so the count equals the depth limit.
    EXPECT_EQ(take_effects().size(), size_t(MAX_COMMAND_SET_NESTING));
    exec_set("A");
    const calls through_each_other = take_effects();
    ASSERT_EQ(through_each_other.size(), size_t(MAX_COMMAND_SET_NESTING));
    // A runs at odd depths and B at even ones, so the last mark is 3 when the limit is even.
    EXPECT_EQ(through_each_other.back(), "mark 3");
    // A second run reaches the full count again, so the depth counter starts again for each outer
    // set.
    exec_set("LOOP");
    EXPECT_EQ(take_effects().size(), size_t(MAX_COMMAND_SET_NESTING))
        << "the limit starts again per outer set";
}

TEST_F(ListCommands, KeyGroupCommands) {
    exec_items(COMMAND_SET_KEY_GROUP, {"G", "PLNT_MARS", "PLNT_VENUS"});
    EXPECT_EQ(group("G"), (std::set<std::string>{"PLNT_MARS", "PLNT_VENUS"}));
    // Set replaces the whole membership, and a list holding only the name erases the group.
    exec_items(COMMAND_SET_KEY_GROUP, {"G", "PLNT_EARTH"});
    EXPECT_EQ(group("G"), std::set<std::string>{"PLNT_EARTH"});
    exec_items(COMMAND_SET_KEY_GROUP, {"G"});
    EXPECT_EQ(group("G"), std::nullopt) << "only the name: the group is erased";

    exec_items(COMMAND_ADD_KEY_GROUP, {"H", "A", "B"});
    exec_items(COMMAND_ADD_KEY_GROUP, {"G", "C"});
    // H names a group, so its members A and B are toggled into G, which held only C from the add.
    exec_items(COMMAND_TOGGLE_KEY_GROUP, {"G", "H"});
    EXPECT_EQ(group("G"), (std::set<std::string>{"A", "B", "C"})) << "a group item toggles its members";
    exec_items(COMMAND_REMOVE_KEY_GROUP, {"G", "A"});
    EXPECT_EQ(group("G"), (std::set<std::string>{"B", "C"}));

    const scoped_machine_role controller(machine_role::controller);
    // Removing from a missing group does not create it. Like the clear, the removal is still
    // archived on a controller.
    exec_items(COMMAND_REMOVE_KEY_GROUP, {"MISSING", "A"});
    EXPECT_EQ(group("MISSING"), std::nullopt);
    exec_command(COMMAND_CLEAR_KEY_GROUP, std::string("H"));
    EXPECT_EQ(group("H"), std::nullopt);
    EXPECT_EQ(record_ids(take_records()),
              (std::vector<int>{COMMAND_REMOVE_KEY_GROUP, COMMAND_CLEAR_KEY_GROUP}))
        << "archived also when nothing changed";
}

// Issued as a command, a list with an item it cannot take is refused whole; the handler itself, which
// the sequences' precomputation shares, passes such items over.
TEST_F(ListCommands, TransitionParamsSkipBadItems) {
    // Issued as a command, the list with "DT2:x" is refused whole, so both values stay at 1.
    exec_items(COMMAND_SET_TRANSITION_PARAMS, {"DT1:2.5", "DT2:x", "DT3:1"});
    EXPECT_FLOAT_EQ(transition_dt1, 1);
    EXPECT_FLOAT_EQ(transition_dt2, 1);
    // The handler called directly applies DT1:2.5 and passes over DT2:x.
    cmd_set_transition_params({"DT1:2.5", "DT2:x", "DT3:1"});
    EXPECT_FLOAT_EQ(transition_dt1, 2.5f);
    // Traced: "dt2 : 3" sets 3, so key case and spaces around the colon don't matter, and a bare
    // "DT1" is passed over. -1 and nan are passed over. inf is passed over, so is an empty key,
    // and "DT2:0.5:9" sets 0.5. 0 is accepted and 1e1 gives 10. Each case starts from the values
    // the one before left.
    const struct {
        items list;
        float dt1, dt2;
    } cases[] = {
        {{"dt2 : 3", "DT1"}, 2.5f, 3},
        {{"DT1:-1", "DT2:nan"}, 2.5f, 3},
        {{"DT1:inf", ":4", "DT2:0.5:9"}, 2.5f, 0.5f},
        {{"DT1:0", "DT2:1e1"}, 0, 10},
    };
    for (const auto& c : cases) {
        cmd_set_transition_params(c.list);
        EXPECT_FLOAT_EQ(transition_dt1, c.dt1);
        EXPECT_FLOAT_EQ(transition_dt2, c.dt2);
    }
}

TEST_F(ListCommands, AdvanceTimeMovesByTheSpanAndItsUnit) {
    const double base = 2451545.0;
    // Units: m is minutes ("90 m" is 90/1440 = 0.0625 day), h is hours, day or d is days, sec or a
    // bare number is seconds. Unreadable text and unknown units move by 0.
    const struct {
        const char* span;
        double days;
    } cases[] = {
        {"90 m", 90.0 / 1440}, {"90m", 90.0 / 1440},     {"2 h", 2.0 / 24}, {"1 day", 1},       {"-3 d", -3},
        {"30", 30.0 / 86400},  {"45 sec", 45.0 / 86400}, {"soon", 0},       {"1 fortnight", 0},
    };
    const scoped_machine_role controller(machine_role::controller);
    for (const auto& c : cases) {
        set_pending_jd(base);
        exec_command(COMMAND_ADVANCE_TIME, std::string(c.span));
        EXPECT_NEAR(current_jd() - base, c.days, 1e-9) << c.span;
        // Every advance, including one that moves by 0, is archived as a SetTime record, not under
        // its own id.
        EXPECT_EQ(record_ids(take_records()), std::vector<int>{COMMAND_SET_TIME}) << c.span;
    }

    // While a sequence plays a transition step, neither time command moves the time.
    set_pending_jd(base);
    // Sequence submode plus a running sequence whose step is marked as a transition makes a
    // transition step in progress.
    mode_array[MODE_SUBMODE] = SUBMODE_SEQUENCE;
    const auto glide = std::make_shared<kvl_sequence>();
    replace_running_sequence(glide);
    ASSERT_TRUE(note_step_started(glide, true));
    // Drains any records left so far, so the check below sees only the two time commands.
    take_records();
    exec_command(COMMAND_ADVANCE_TIME, std::string("1 day"));
    exec_command(COMMAND_ADVANCE_TIME_STEP, 1);
    // The time equals the base exactly and nothing was archived, so both commands were dropped,
    // not deferred.
    EXPECT_EQ(current_jd(), base);
    EXPECT_TRUE(take_records().empty());
    forget_running_sequence();
    exec_command(COMMAND_ADVANCE_TIME, std::string("1 day"));
    EXPECT_NEAR(current_jd(), base + 1, 1e-9) << "without a transition step the time is free";
}

double erfa_jd(int year, int month, int day, double hours) {
    double djm0 = 0, djm = 0;
    // eraCal2jd returns 0 for a valid date and gives the JD at 0h in two parts. Their sum plus
    // hours/24 is the JD at that hour.
    EXPECT_EQ(eraCal2jd(year, month, day, &djm0, &djm), 0);
    return djm0 + djm + hours / 24;
}

// A JD(TT) whose civil time in the zone is that date and hour.
double civil_tt(int year, int month, int day, double hours, double zone) {
    // Subtracting the zone turns civil time into UT before conversion to TT. At zone 9, 2024-03-01
    // 02:00 civil is 2024-02-29 17:00 UT. At zone 5.75, 01:45 civil is 20:00 UT the day before.
    return jd_ut_to_tt(erfa_jd(year, month, day, hours) - zone / 24);
}

// The civil day of the base, in the zone, is kept by SetTime and its time of day by SetDate; the
// zone crosses the date line of UT in both bases. The time is applied at once on the main thread.
TEST_F(ListCommands, SetTimeAndSetDateKeepTheOtherPartOfTheCivilTime) {
    const struct {
        double zone;
        double base;
        std::function<void()> command;
        double expected;
    } cases[] = {
        {9, civil_tt(2024, 3, 1, 2, 9),
         [] {
             exec_command(COMMAND_SET_TIME_OF_DAY, kvl_time_prm{10, 30, 0});
         },
         civil_tt(2024, 3, 1, 10.5, 9)},
        {5.75, civil_tt(2024, 3, 1, 1.75, 5.75),
         [] {
             exec_command(COMMAND_SET_TIME_OF_DAY, kvl_time_prm{23, 15, 30});
         },
         civil_tt(2024, 3, 1, 23 + 15.5 / 60, 5.75)},
        {9, civil_tt(2024, 3, 1, 2, 9),
         [] {
             exec_command(COMMAND_SET_DATE, kvl_date_prm{2023, 12, 25});
         },
         civil_tt(2023, 12, 25, 2, 9)},
        {5.75, civil_tt(2024, 3, 1, 1.75, 5.75),
         [] {
             exec_command(COMMAND_SET_DATE, kvl_date_prm{2000, 2, 29});
         },
         civil_tt(2000, 2, 29, 1.75, 5.75)},
    };
    for (const auto& c : cases) {
        // Sets the zone and applies what is pending before the base is set, so only the command
        // under test changes the time.
        exec_command(COMMAND_SET_TIME_ZONE_DT, float(c.zone));
        update_positions_if_time_changed();
        set_current_jd(c.base);
        c.command();
        // On the main thread the command applies the new time at once, with nothing left pending.
        EXPECT_FALSE(time_change_pending());
        EXPECT_NEAR(current_jd(), c.expected, 1e-6) << "zone " << c.zone;
    }

    // Elsewhere the time stays pending and a frame is asked for, which applies it.
    std::thread([] { exec_command(COMMAND_SET_TIME_OF_DAY, kvl_time_prm{1, 0, 0}); }).join();
    // From another thread the time is only queued and a redraw is asked for.
    EXPECT_TRUE(time_change_pending());
    EXPECT_EQ(take_effects(), calls{"redraw"});
    // Applies the queued time so the test leaves none pending.
    update_positions_if_time_changed();
}

TEST_F(ListCommands, ATimeTheEphemeridesDoNotServeIsRefusedWithALine) {
    const double before = civil_tt(2024, 3, 1, 12, 0);
    kvl_command_set set;
    // An out-of-range value in a command line is rejected while the set is built, so no command is
    // added.
    parse_command_into_set(set, "SetJDTT", "1e308", false);
    EXPECT_TRUE(set.commands.empty()) << "a command file's line is refused as it is read";
    // NaN, both infinities of magnitude, and values half a day past each end of 625295 to 2816795
    // are refused.
    const std::function<void()> refused[] = {
        [] { exec_command(COMMAND_SET_TIME, std::nan("")); },
        [] { exec_command(COMMAND_SET_TIME, HUGE_VAL); },
        [] { exec_command(COMMAND_SET_TIME, -1e308); },
        [] { exec_command(COMMAND_SET_TIME, 2816795.5); },
        [] { exec_command(COMMAND_SET_TIME, 625294.5); },
    };
    for (const auto& command : refused) {
        set_current_jd(before);
        std::string printed;
        testing::internal::CaptureStderr();
        command();
        printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(time_change_pending());
        EXPECT_EQ(current_jd(), before);
        EXPECT_NE(
            printed.find("a Julian date (TT) the ephemerides serve from 625295 to 2816795 (3000 BC to 3000 "
                         "AD) was expected; refused, nothing changed"),
            std::string::npos)
            << printed;
        // Each refusal prints exactly one line.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
    // Both bounds are accepted, so the range is inclusive. The time stays pending until it is
    // applied.
    for (const double jd : {625295.0, 2816795.0, before + 1}) {
        exec_command(COMMAND_SET_TIME, jd);
        ASSERT_TRUE(time_change_pending());
        update_positions_if_time_changed();
        EXPECT_EQ(current_jd(), jd);
    }
}

TEST_F(ListCommands, ListsGoToTheirOwnersAndOnlySomeAreArchived) {
    const scoped_machine_role controller(machine_role::controller);
    // Each list reaches its owner's handler, seen as an effect. Output-frame parameters are not
    // archived. An unknown color name produces no effect but is still archived.
    const struct {
        int id;
        items list;
        calls effects;
        bool archived;
    } rows[] = {
        {COMMAND_SET_PLACE, {"PLNT_EARTH", "Tokyo"}, {"set place PLNT_EARTH,Tokyo"}, true},
        {COMMAND_REMOVE_PLACES, {"PLNT_EARTH", "Tokyo"}, {"remove places PLNT_EARTH,Tokyo"}, true},
        {COMMAND_SET_SUBTITLE, {"W:1"}, {"subtitle"}, true},
        {COMMAND_SET_OUTPUT_FRAMES_PARAMS, {"FPS:30"}, {"output frames FPS:30"}, false},
        {COMMAND_SET_PLANETARIUM_VIEW, {"Azimuth:90"}, {"planetarium view Azimuth:90"}, true},
        {COMMAND_SET_COLORS, {"NoSuchColor:#102030"}, {}, true},
    };
    for (const auto& row : rows) {
        exec_items(row.id, row.list);
        EXPECT_EQ(take_effects(), row.effects) << row.id;
        EXPECT_EQ(record_ids(take_records()), row.archived ? std::vector<int>{row.id} : std::vector<int>{})
            << row.id;
    }
}

TEST_F(ListCommands, UiStringsThroughTheirCommands) {
    const scoped_machine_role controller(machine_role::controller);
    // On a controller, setting a string archives a SetStrings record, and the copy archives its
    // own record.
    set_ui_string("K17_KEY", "Mars at noon");
    EXPECT_EQ(ui_text("K17_KEY"), "Mars at noon");
    exec_items(COMMAND_COPY_STRINGS, {"K17_COPY:K17_KEY"});
    EXPECT_EQ(ui_text("K17_COPY"), "Mars at noon");
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_STRINGS, COMMAND_COPY_STRINGS}));

    std::vector<kvl_program> programs(2);
    programs[0].menu_title = "Tour";
    programs[1].menu_title = "Moon close";
    replace_program_list(programs);
    add_program_menu_texts();
    // The program list is emptied before reading back, so the texts below come from the string
    // table. Each program added one SetStrings record.
    replace_program_list({});
    EXPECT_EQ(ui_text("MENU_PROGRAM_0"), "Tour");
    EXPECT_EQ(ui_text("MENU_PROGRAM_1"), "Moon close");
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_STRINGS, COMMAND_SET_STRINGS}));
}

// A two-line caution text, end credits that do not parse, and a title image without a file.
TEST_F(ListCommands, LanguageTextsFromTheLocaleDirectory) {
    const scratch_directory scratch("k17_locale");
    std::ofstream("caution.txt") << "Watch\nyour step\n";
    std::ofstream("credits.txt") << "a}";
    // The locale directory is saved, pointed at the scratch path and restored at the end.
    const directory_slot saved = directories[DIR_LOCALE];
    set_directory(directories[DIR_LOCALE], scratch.path().string());
    language with_files, without_files;
    with_files.caution_text = "caution.txt";
    with_files.end_credits = "credits.txt";
    with_files.title_image = "title.png";
    without_files.caution_text = "missing.txt";
    replace_language_list({with_files, without_files});

    exec_command(COMMAND_LOAD_TEXT_FILES, 0);
    EXPECT_FALSE(language_texts.caution_text.texts.empty());
    // Credits that do not parse become the single text "Failed!" and still count as loaded.
    EXPECT_EQ(language_texts.end_credits.texts, std::vector<std::string>{"Failed!"});
    EXPECT_TRUE(language_texts.caution_loaded && language_texts.credits_loaded);
    EXPECT_EQ(language_texts.title_image, "title.png");
    // A title image is recorded by name and marked stale even though no file exists.
    EXPECT_TRUE(language_texts.title_image_stale);
    exec_command(COMMAND_LOAD_TEXT_FILES, 1);
    // Language 1 names a caution file that does not exist and no credits, so both texts and both
    // flags are cleared.
    EXPECT_TRUE(language_texts.caution_text.texts.empty());
    EXPECT_TRUE(language_texts.end_credits.texts.empty());
    EXPECT_FALSE(language_texts.caution_loaded || language_texts.credits_loaded);
    exec_command(COMMAND_LOAD_TEXT_FILES, 2);
    // Index 2 is past the two-entry list, so the title image stays as language 1 left it.
    EXPECT_EQ(language_texts.title_image, "") << "an index past the list changes nothing";

    replace_language_list({});
    language_texts = {};
    directories[DIR_LOCALE] = saved;
}

}  // namespace
