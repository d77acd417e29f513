// Key-group members that name nothing: named with the command's file and line once what they may
// name has loaded, each once, and the command goes on with the rest.
#include "guides/key_group_members.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "formats/key_groups.h"
#include "formats/paths.h"
#include "guides/asterisms.h"
#include "script/command.h"
#include "script/command_def_file.h"
#include "script/command_set_exec.h"
#include "script/command_set_tables.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/named_objects.h"
#include "support/scratch_directory.h"

namespace {

struct member_case {
    const char* member;
    bool named;
};

// One AddKeyGroup line each, from line 2 of the file on.
const member_case members[] = {
    {"PLNT_MARS", false},   // an object
    {"FIG1", false},        // an asterism
    {"SUN_DISP", false},    // a switch
    {"PLANET_ALL", false},  // a system group
    {"H", false},           // a user group, which stands for its members
    {"LATE", false},        // an object loaded after the line ran, before the program has started
    {"AST_DEAPOT", true},  {"PLNT_MARZ", true},
};

std::string run_set(const std::string& name) {
    testing::internal::CaptureStderr();
    exec_command(COMMAND_EXEC_COMMAND_SET, name);
    return testing::internal::GetCapturedStderr();
}

template <class F>
std::string printed_by(F run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

class KeyGroupMembers : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        for (int slot = 0; slot < COMMAND_SET_SLOTS; ++slot) clear_command_set_slot(slot);
        asterism_map.clear();
        // The fixture's broken records are named; not what is tested here.
        printed_by(
            [] { load_asterisms_json(std::string(KVL_FIXTURES_DIR) + "/asterisms/two_members.json"); });
        rebuild_system_key_groups({});
        set_key_group_items({"H", "PLNT_MARS"});
        hold_key_group_checks();
    }
    void TearDown() override {
        // Held again, as at a start, with nothing left over for the next test.
        printed_by(release_key_group_checks);
        hold_key_group_checks();
        for (const char* group : {"G", "H", "F"}) clear_key_group(group);
        for (int slot = 0; slot < COMMAND_SET_SLOTS; ++slot) clear_command_set_slot(slot);
        asterism_map.clear();
        command_engine_test::TearDown();
    }
    // The file written and read into the program's slot; its path.
    std::string write_program(const std::string& text) {
        const std::string path = (scratch.path() / "groups.kvd").string();
        std::ofstream(path) << text;
        EXPECT_TRUE(read_command_def_file(path, PROGRAM_SLOT));
        return path;
    }
    scratch_directory scratch{"kvl_key_group_members"};
};

TEST_F(KeyGroupMembers, EachMemberThatNamesNothingIsNamedOnceWithItsLineWhenTheProgramHasStarted) {
    named_scene_objects objects({"PLNT_MARS"});
    std::string text = "DefCommandSet[GROUPS]\n";
    for (const member_case& c : members) text += std::string("\tAddKeyGroup(G, ") + c.member + ")\n";
    const std::string path = write_program(text);

    EXPECT_EQ(run_set("GROUPS"), "") << "nothing is named while the program starts";
    register_object(kvl_object(OBJECT_PLANET, 0, 0, 0), "LATE");
    std::string expected;
    for (size_t k = 0; k < std::size(members); ++k) {
        if (!members[k].named) continue;
        const std::string member = members[k].member;
        expected += path + ":" + std::to_string(k + 2) + ": AddKeyGroup(G, " + member + "): \"" + member +
                    "\" names nothing: an object, asterism, switch or key group was expected\n";
    }
    EXPECT_EQ(printed_by(release_key_group_checks), expected);
    for (const char* member : {"FIG1", "AST_DEAPOT", "PLNT_MARZ", "LATE"})
        EXPECT_TRUE(key_group_contains("G", member)) << member << ": the commands went on with the rest";

    EXPECT_EQ(run_set("GROUPS"), "") << "each is named once";
    EXPECT_EQ(printed_by([] {
                  exec_command(COMMAND_TOGGLE_KEY_GROUP, std::vector<std::string>{"G", "XX"});
              }),
              "ToggleKeyGroup(G, XX): \"XX\" names nothing: an object, asterism, switch or key group was "
              "expected\n")
        << "a command no file wrote is checked as it runs";
    const scoped_machine_role display(machine_role::display_machine);
    EXPECT_EQ(printed_by([] {
                  exec_command(COMMAND_ADD_KEY_GROUP, std::vector<std::string>{"G", "YY"});
              }),
              "")
        << "a display machine's controller has named it";
}

TEST_F(KeyGroupMembers, ManyInOneFileBecomeAFewLinesAndACount) {
    const std::string path =
        write_program("DefCommandSet[FLOOD]\n\tSetKeyGroup(F, U1, U2,\n\t\tU3, U4, U5)\n");
    release_key_group_checks();
    const std::string printed = run_set("FLOOD");
    const std::string at = path + ":2: SetKeyGroup(F, U1, U2, U3, U4, U5): \"";
    EXPECT_EQ(printed,
              at + "U1\" names nothing: an object, asterism, switch or key group was expected\n" + at +
                  "U2\" names nothing: an object, asterism, switch or key group was expected\n" + at +
                  "U3\" names nothing: an object, asterism, switch or key group was expected\n" + path +
                  ": 2 more members like these passed over\n");
}

}  // namespace
