/*
 * These tests cover reading a programs list. The list file names definition files, one per line.
 * The reader loads each definition's group for a language code and keeps the programs it yields in
 * one shared list, which `program_count` and `get_program` read back. Before each test the fixture
 * points a directory slot at the "program" fixture directory and empties the list, so no test sees
 * another's programs. `reload_program_definitions` reads the names already listed again in another
 * language, and a failed read leaves the old list in place.
 */
#include "formats/programs.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

class Programs : public testing::Test {
  protected:
    directory_slot directory;

    void SetUp() override {
        // Every test reads from this slot unless it makes its own directory.
        set_directory(directory, fixture_path("program"));
        // Emptying the list here is what lets `IndexIsClamped` expect an empty record before any
        // read.
        replace_program_list({});
    }
    // The expected definition paths are the slot's directory joined with the name, so this builds
    // them the same way the reader does.
    std::string in_directory(const char* name) const { return make_path(directory, name); }
};

TEST_F(Programs, MissingDefinitionsShiftTheNumbers) {
    read_programs_dat(directory, "QA_ID");
    // Four names are listed but only two programs result. Program index 1 is therefore the one
    // from c.def, not the fourth list entry.
    ASSERT_EQ(program_count(), 2);
    EXPECT_EQ(get_program(0).title, "Title A");
    EXPECT_EQ(get_program(1).title, "Title C");  // the last of two TITLE lines
    // The list of names keeps every entry in file order, including the empty one and those that
    // gave no program.
    EXPECT_EQ(program_definition_files(), (std::vector<std::string>{"a.def", "b.def", "", "c.def"}));
    EXPECT_EQ(get_program(0).menu_title, "Menu A");
    EXPECT_EQ(get_program(1).menu_title, "Menu C");
}

TEST_F(Programs, DefinitionKeysWithoutCaseAndJoinedPaths) {
    read_programs_dat(directory, "QA_ID");
    // The record is taken by value, so the checks below read a copy.
    const kvl_program a = get_program(0);
    EXPECT_EQ(a.sub_title, "Subtitle A");
    EXPECT_EQ(a.menu_title, "Menu A");
    EXPECT_EQ(a.menu_files,
              (std::vector<std::string>{in_directory("menus/a_main.txt"), in_directory("menus/a_more.txt")}));
    EXPECT_EQ(a.root_menu, "ROOT_A");
    EXPECT_EQ(a.command_def_files, (std::vector<std::string>{in_directory("commands_a.txt")}));
    // A name whose file is not there is still joined and kept in its place between the other two,
    // so paths are not checked when they are listed.
    EXPECT_EQ(a.selection_files, (std::vector<std::string>{in_directory("selection_a1.txt"),
                                                           in_directory("selection_missing.txt"),
                                                           in_directory("selection_a2.txt")}));
    EXPECT_EQ(a.location_files, (std::vector<std::string>{in_directory("places_a.txt")}));
    EXPECT_EQ(a.initial_landing_site, "Harbour");
}

TEST_F(Programs, IndexIsClamped) {
    EXPECT_EQ(get_program(0).title, "");  // an empty list gives an empty record
    read_programs_dat(directory, "qb");
    // Indices are clamped to the list: -3 gives the first program and 99 gives the last of the
    // three read for "qb".
    EXPECT_EQ(get_program(-3).title, "Beta title A");
    EXPECT_EQ(get_program(99).title, "Beta title C");
    // The menu key is built from the number alone, even though 12 is past the end of the list.
    EXPECT_EQ(program_menu_key(12), "MENU_PROGRAM_12");
}

// A file of another kind named by mistake, or a definition without the language's group, would start
// a program that shows nothing: it is left out with a line naming it, and the next program moves up.
TEST_F(Programs, ADefinitionThatDefinesNothingIsLeftOutWithALine) {
    testing::internal::CaptureStderr();
    // Neither listed definition has a "zz" group, so each is reported and none becomes a program.
    read_programs_dat(directory, "zz");
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(program_count(), 0);
    for (const char* name : {"a.def", "c.def"})
        EXPECT_NE(
            printed.find(in_directory(name) + " defines no program (no program key in its group \"zz\")"),
            std::string::npos)
            << printed;

    const scratch_directory scratch("kvl_programs");
    directory_slot temp;
    set_directory(temp, scratch.path().string());
    // The list names a JSON location file before the real definition, so the reader must skip an
    // entry of the wrong kind and still read the next one.
    write_file_in(scratch.path(), "programs.dat", "locations.json\nshow.def\n");
    write_file_in(scratch.path(), "locations.json", "{\n  \"en\": [ { \"key\": \"TOKYO\" } ]\n}\n");
    write_file_in(scratch.path(), "show.def", "[en]\nTITLE: The show\nINITIAL_LANDING_SITE: TOKYO\n");
    testing::internal::CaptureStderr();
    // Reading succeeds even though one listed entry is left out.
    ASSERT_TRUE(read_programs_dat(temp, "en"));
    printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find(make_path(temp, "locations.json") + " defines no program"), std::string::npos)
        << printed;
    ASSERT_EQ(program_count(), 1);
    EXPECT_EQ(get_program(0).title, "The show");
}

TEST_F(Programs, ReloadReadsTheListedNamesInAnotherLanguage) {
    read_programs_dat(directory, "QA_ID");
    // The same four names are read again for "qb"; the count stays 2, and each title and menu
    // title comes from the new language group.
    reload_program_definitions(directory, "qb");
    ASSERT_EQ(program_count(), 2);
    EXPECT_EQ(get_program(1).title, "Beta title C");
    EXPECT_EQ(get_program(0).menu_title, "Beta menu A");
    EXPECT_EQ(get_program(1).menu_title, "Beta menu C");
}

TEST_F(Programs, MissingListChangesNothing) {
    read_programs_dat(directory, "QA_ID");
    directory_slot elsewhere;
    set_directory(elsewhere, fixture_path(""));
    // The fixture root has no programs.dat, so this read fails and the two programs and four names
    // from the first read must survive.
    read_programs_dat(elsewhere, "QA_ID");
    EXPECT_EQ(program_count(), 2);
    EXPECT_EQ(program_definition_files().size(), 4u);
}

TEST_F(Programs, LongListLinesAreOneName) {
    const std::string long_name(3000, 'x');
    const scratch_directory scratch("kvl_long_programs");
    // The "%comment" line is passed over, so the only name left is the 3000-character one, kept
    // whole rather than split at any buffer size.
    write_file_in(scratch.path(), "programs.dat", "%comment\n" + long_name + "\n");
    directory_slot temp;
    set_directory(temp, scratch.path().string());
    read_programs_dat(temp, "en");
    EXPECT_EQ(program_definition_files(), std::vector<std::string>{long_name});
    // That long name opens no definition, so no program results.
    EXPECT_EQ(program_count(), 0);
}

}  // namespace
