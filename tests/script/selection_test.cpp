/*
 * Checks the selection commands against a state engine for single names, lists and group names
 * from the key_group table, where a group expands to its members. A local table of flagged_record
 * copies each key's selected state through the refresh_small_bodies hook. The refreshes counter
 * shows when a command refreshed those copies. The last test covers the select and deselect
 * helpers with their changed mark, and the issue_ helpers, which both change the set and record
 * the command for display machines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/key_groups.h"
#include "script/command.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

using names = std::vector<std::string>;

// A small table of records that copy their selected state, as the minor bodies do.
struct flagged_record {
    std::string key;
    bool selected = false;
};
// Shared by the hook and the tests; SetUp refills it with three planets, none flagged.
std::vector<flagged_record> records;
int refreshes = 0;

// Recomputes every record from is_selected, so after a refresh the copies match the set exactly.
void refresh_records() {
    ++refreshes;
    for (flagged_record& r : records) r.selected = is_selected(r.key);
}

// In byte order, as selected_keys gives them.
std::vector<std::string> flagged() {
    // Sorted so that it compares directly with selected_keys.
    std::vector<std::string> keys;
    for (const flagged_record& r : records)
        if (r.selected) keys.push_back(r.key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

class Selection : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        // INNER holds Mercury and Venus; Mars stays outside every group.
        key_group_add("INNER", "PLNT_MERCURY");
        key_group_add("INNER", "PLNT_VENUS");
        records = {{"PLNT_MERCURY"}, {"PLNT_VENUS"}, {"PLNT_MARS"}};
        refreshes = 0;
        // Installed after the counter is reset, so only refreshes made during the test are
        // counted.
        selection_refresh_calls.refresh_small_bodies = refresh_records;
    }
    void TearDown() override {
        clear_key_group("INNER");
        state_engine_test::TearDown();
    }
    static void string_command(int id, const std::string& name) { exec_command(id, name); }
    static void list_command(int id, const names& list) { exec_command(id, list); }
};

// Each case starts from `selected`, runs one command and checks the set after it.
TEST_F(Selection, CommandsByNameAndByGroup) {
    // In the cases, toggling a group selects all its members, even when they are all selected
    // already. The exception is when the group's own name is selected: then the members are
    // removed and the name stays.
    const struct {
        const char* what;
        names selected;
        int command;
        names argument;  // one name for the string commands
        names after;
    } cases[] = {
        {"add", {}, COMMAND_ADD_SELECTION, {"PLNT_MARS"}, {"PLNT_MARS"}},
        {"add a group", {}, COMMAND_ADD_SELECTION, {"INNER"}, {"PLNT_MERCURY", "PLNT_VENUS"}},
        {"remove", {"PLNT_MARS"}, COMMAND_REMOVE_SELECTION, {"PLNT_MARS"}, {}},
        {"remove a group", {"PLNT_MARS", "PLNT_VENUS"}, COMMAND_REMOVE_SELECTION, {"INNER"}, {"PLNT_MARS"}},
        {"toggle on", {}, COMMAND_TOGGLE_SELECTION, {"PLNT_MARS"}, {"PLNT_MARS"}},
        {"toggle off", {"PLNT_MARS"}, COMMAND_TOGGLE_SELECTION, {"PLNT_MARS"}, {}},
        {"toggle of a half-selected group selects all",
         {"PLNT_VENUS"},
         COMMAND_TOGGLE_SELECTION,
         {"INNER"},
         {"PLNT_MERCURY", "PLNT_VENUS"}},
        {"toggle of a fully selected group selects it again",
         {"PLNT_MERCURY", "PLNT_VENUS"},
         COMMAND_TOGGLE_SELECTION,
         {"INNER"},
         {"PLNT_MERCURY", "PLNT_VENUS"}},
        {"toggle off a group whose own name is selected",
         {"INNER", "PLNT_MERCURY", "PLNT_VENUS"},
         COMMAND_TOGGLE_SELECTION,
         {"INNER"},
         {"INNER"}},
        {"add several",
         {"PLNT_MARS"},
         COMMAND_ADD_SELECTIONS,
         {"PLNT_MARS", "INNER"},
         {"PLNT_MARS", "PLNT_MERCURY", "PLNT_VENUS"}},
        {"remove several",
         {"PLNT_MARS", "PLNT_VENUS"},
         COMMAND_REMOVE_SELECTIONS,
         {"INNER", "PLNT_EARTH"},
         {"PLNT_MARS"}},
        {"toggle several",
         {"PLNT_MARS"},
         COMMAND_TOGGLE_SELECTIONS,
         {"PLNT_MARS", "PLNT_EARTH"},
         {"PLNT_EARTH"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_selection();
        for (const std::string& key : c.selected) insert_selection_key(key);
        // Relies on the three single-name commands having ids no greater than
        // COMMAND_TOGGLE_SELECTION and the list commands having higher ones; a single-name command
        // gets the first argument only.
        if (c.command <= COMMAND_TOGGLE_SELECTION)
            string_command(c.command, c.argument.front());
        else
            list_command(c.command, c.argument);
        EXPECT_EQ(selected_keys(), c.after);
    }
}

// The copied flags are refreshed after a command only when the set may have changed.
TEST_F(Selection, ChangedMarkAndCopiedFlags) {
    const struct {
        const char* what;
        int command;
        names argument;
        bool refreshed;
    } cases[] = {
        {"adding a selected key", COMMAND_ADD_SELECTIONS, {"PLNT_MARS"}, false},
        {"removing an unselected key", COMMAND_REMOVE_SELECTIONS, {"PLNT_EARTH"}, false},
        {"a group, whatever it changes", COMMAND_ADD_SELECTIONS, {"INNER"}, true},
        {"the group again", COMMAND_ADD_SELECTIONS, {"INNER"}, true},
        {"removing an absent key one by one", COMMAND_REMOVE_SELECTION, {"PLNT_EARTH"}, true},
        {"a command of another kind", COMMAND_SWITCH_ON, {"SUN_DISP"}, false},
    };
    // Starts from Mars alone with the copies refreshed. The cases then run one after another on
    // that set, so "the group again" adds INNER when it is already fully selected.
    replace_selection({"PLNT_MARS"});
    update_selection_flags();
    EXPECT_EQ(flagged(), names{"PLNT_MARS"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        refreshes = 0;
        if (c.command == COMMAND_REMOVE_SELECTION)
            string_command(c.command, c.argument.front());
        else
            list_command(c.command, c.argument);
        // Per the cases, a list command with plain keys refreshes only when a key changes state. A
        // group, or a single-name removal, refreshes even when nothing changes, and other commands
        // do not refresh at all.
        EXPECT_EQ(refreshes, c.refreshed ? 1 : 0);
        EXPECT_EQ(flagged(), selected_keys()) << "the copies agree with the set";
    }
}

TEST_F(Selection, HelpersChangeOnlyWhatNeedsChanging) {
    // The first selection sets the changed mark; the repeat and the deselect of an unselected key
    // do not.
    select_if_unselected("PLNT_MARS");
    // take_selection_changed clears the mark as it reads it, so the next check sees only the two
    // calls that change nothing.
    EXPECT_TRUE(take_selection_changed());
    select_if_unselected("PLNT_MARS");
    deselect_if_selected("PLNT_EARTH");
    EXPECT_FALSE(take_selection_changed());
    deselect_if_selected("PLNT_MARS");
    EXPECT_EQ(selected_keys(), names{});
    // A group name in the list selects its members.
    replace_selection({"PLNT_EARTH", "INNER"});
    EXPECT_EQ(selected_keys(), (names{"PLNT_EARTH", "PLNT_MERCURY", "PLNT_VENUS"}));
    clear_selection();

    // The issuers reach the display machines; AddSelection only for a key not yet selected.
    const scoped_machine_role controller(machine_role::controller);
    issue_add_selection("PLNT_MARS");
    issue_add_selection("PLNT_MARS");
    issue_toggle_selection("INNER");
    issue_add_selections({"PLNT_EARTH"});
    issue_remove_selections({"PLNT_MARS"});
    issue_toggle_selections({"PLNT_EARTH"});
    // Six issue calls give five records, because the second AddSelection of an already selected
    // Mars writes nothing. Mars is added then removed, INNER toggled on, and Earth added then
    // toggled off, leaving Mercury and Venus.
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{13, 15, 16, 17, 18}));
    EXPECT_EQ(selected_keys(), (names{"PLNT_MERCURY", "PLNT_VENUS"}));
}

}  // namespace
