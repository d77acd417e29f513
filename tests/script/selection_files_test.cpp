/*
 * Checks how selection files fill the global selection. Each line becomes a trimmed key with //
 * comments stripped. A program's listed files load in order, with missing ones skipped.
 * selection.dat in the directory is read only when the program lists no files at all. The fixture
 * points its directory slot at the program fixture folder and clears both the selection and its
 * changed mark around each test.
 */
#include "script/selection_files.h"

#include <gtest/gtest.h>

#include "formats/programs.h"
#include "script/selection.h"
#include "support/text_stream.h"

namespace {

using key_set = std::set<std::string>;

// Returned as a set, so comparisons ignore the order and repeats of selected_keys.
key_set selection() {
    const std::vector<std::string> keys = selected_keys();
    return {keys.begin(), keys.end()};
}

class SelectionFiles : public testing::Test {
  protected:
    directory_slot directory;

    void SetUp() override {
        set_directory(directory, fixture_path("program"));
        clear_selection();
        clear_selection_changed();
    }
    void TearDown() override {
        clear_selection();
        clear_selection_changed();
    }
};

TEST_F(SelectionFiles, LinesGiveTrimmedKeysWithoutComments) {
    const struct {
        const char* text;
        key_set keys;
    } cases[] = {
        {"PLNT_MARS  // the red planet\n", {"PLNT_MARS"}},
        {"// only a comment\n   \n\t\n", {}},
        {"PLNT_EARTH\nPLNT_EARTH\n", {"PLNT_EARTH"}},
        {"Alpha Centauri A\n\"quoted // kept\"\n", {"Alpha Centauri A", "\"quoted // kept\""}},
        {"CNST_ALL", {"CNST_ALL"}},  // a group name stays a key; no final newline needed
    };
    for (const auto& c : cases) {
        clear_selection();
        clear_selection_changed();
        const text_stream stream(c.text);
        // The result is true exactly when the text gave at least one key, so a file of comments
        // and blanks reads as a failure. In the cases, a duplicate gives one key, inner spaces are
        // kept, and "//" inside quotes is not a comment.
        EXPECT_EQ(read_selection_file(stream.get()), !c.keys.empty()) << c.text;
        EXPECT_EQ(selection(), c.keys) << c.text;
        // The changed mark follows the same rule: it is set only when a key was read.
        EXPECT_EQ(selection_changed(), !c.keys.empty()) << c.text;
    }
}

TEST_F(SelectionFiles, ProgramFilesInOrderSkippingMissingOnes) {
    kvl_program program;
    // The missing file in the middle is skipped and does not stop the third from loading; the
    // expected set is the union of the two readable files.
    program.selection_files = {make_path(directory, "selection_a1.txt"),
                               make_path(directory, "no_such_file.txt"),
                               make_path(directory, "selection_a2.txt")};
    load_selection_files(program, directory);
    EXPECT_EQ(selection(),
              (key_set{"PLNT_MARS", "PLNT_EARTH", "CNST_ALL", "Alpha Centauri A", "PLNT_JUPITER"}));
    EXPECT_TRUE(selection_changed());
}

TEST_F(SelectionFiles, SelectionDatOnlyWhenTheProgramListsNone) {
    // An empty program list falls back to selection.dat in the directory.
    load_selection_files(kvl_program{}, directory);
    EXPECT_EQ(selection(), (key_set{"PLNT_VENUS", "PLNT_MARS"}));

    clear_selection();
    kvl_program only_missing;
    only_missing.selection_files = {make_path(directory, "no_such_file.txt")};
    // A list holding only a missing file still counts as a list, so selection.dat is not read and
    // nothing is selected.
    load_selection_files(only_missing, directory);
    EXPECT_TRUE(selection().empty());

    // The fixture root has no selection.dat, so the fallback finds nothing, leaves the mark clear,
    // and the direct read reports false.
    directory_slot without;
    set_directory(without, fixture_path(""));
    // The first load above set the mark, and clear_selection does not clear it, so it is cleared
    // here before the check.
    clear_selection_changed();
    load_selection_files(kvl_program{}, without);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(selection_changed());
    EXPECT_FALSE(read_selection_file_path(make_path(without, "selection.dat")));
}

}  // namespace
