/*
 * Tests the UI string tables: first unicode_string_table as a keyed list on its own, then the
 * shared table used by ui_text, set_string_item, cmd_copy_strings, the file loader and the item
 * round trip. The shared table is global, so the fixture empties it around each test. The last
 * test has one thread adding keys while another thread reads.
 */
#include "gfx/ui_strings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "formats/file_open.h"

namespace {

// Joins a fixture name onto the locale directory under the build's fixtures path.
std::string locale_path(const char* name) {
    return std::string(KVL_FIXTURES_DIR) + "/gfx/locale/" + name;
}

class UiStrings : public testing::Test {
  protected:
    // Clearing both before and after each test keeps one test's keys out of the next, which
    // matters because the tests check counts and positions.
    void SetUp() override { clear_ui_strings(); }
    void TearDown() override { clear_ui_strings(); }
};

TEST(StringTable, PositionsKeysAndCase) {
    unicode_string_table table;
    // Lookup is case-sensitive and returns -1 on a miss. set_text returns the key's position: a
    // new key is appended at the end, and an existing key keeps its place.
    EXPECT_EQ(table.find_index("MENU_A"), -1);
    EXPECT_EQ(table.set_text("MENU_A", "first"), 0);
    EXPECT_EQ(table.set_text("Menu_A", "other case"), 1);
    EXPECT_EQ(table.set_text("MENU_B", "b"), 2);
    EXPECT_EQ(table.set_text("MENU_A", "replaced"), 0);  // a present key keeps its place
    EXPECT_EQ(table.keys, (std::vector<std::string>{"MENU_A", "Menu_A", "MENU_B"}));
    EXPECT_EQ(table.texts, (std::vector<std::string>{"replaced", "other case", "b"}));
    EXPECT_EQ(table.find_index("menu_a"), -1);
    table.clear();
    EXPECT_TRUE(table.keys.empty() && table.texts.empty() && table.index.empty());
}

TEST_F(UiStrings, MissingKeyShowsTheKey) {
    // A missing key reads as the key itself, the empty key included. A position out of range gives
    // an empty text and an empty key.
    EXPECT_EQ(ui_text("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(ui_text(""), "");
    set_string_item("PRESENT: text");
    EXPECT_EQ(ui_text("PRESENT"), "text");
    EXPECT_EQ(ui_text("present"), "present");
    EXPECT_TRUE(is_ui_key("PRESENT"));
    EXPECT_FALSE(is_ui_key("present"));
    EXPECT_FALSE(is_ui_key("NO_SUCH_KEY"));
    EXPECT_EQ(ui_text_at(5), "");
    EXPECT_EQ(ui_key_at(-1), "");
}

// Blanks around the key and the text are trimmed, blanks around any later colon are removed, and
// quotes around the text are stripped, so "a : b" is stored as "a:b".
TEST_F(UiStrings, SetStringsItems) {
    const struct {
        const char* item;
        const char* key;
        const char* text;
    } cases[] = {
        {"KEY_EMPTY:", "KEY_EMPTY", ""},
        {"KEY_COLONS: a : b", "KEY_COLONS", "a:b"},
        {"KEY_URL: x://y", "KEY_URL", "x://y"},
        {"KEY_QUOTED: \"a:b\"", "KEY_QUOTED", "a:b"},
        {"  KEY_BLANKS \t:  spaced text \n", "KEY_BLANKS", "spaced text"},
        {"A: b : c", "A", "b:c"},
    };
    for (const auto& c : cases) {
        set_string_item(c.item);
        EXPECT_GE(find_ui_string(c.key), 0) << c.item;
        EXPECT_EQ(ui_text(c.key), c.text) << c.item;
    }
    const int count = ui_string_count();
    // An item with no colon adds nothing to the table.
    set_string_item("NO_COLON_AT_ALL");
    EXPECT_EQ(ui_string_count(), count);
}

TEST_F(UiStrings, CopyStringsItems) {
    set_string_item("MENU_Y: shown by Y");
    // A value that names an existing key takes that key's current text, and any other value is
    // stored as written. Pieces after a further colon are dropped.
    cmd_copy_strings({"MENU_X:MENU_Y", "LITERAL:Hello", "THIRD: MENU_Y : ignored", "NO_COLON"});
    EXPECT_EQ(ui_text("MENU_X"), "shown by Y");
    EXPECT_EQ(ui_text("LITERAL"), "Hello");
    EXPECT_EQ(ui_text("THIRD"), "shown by Y");
    EXPECT_EQ(find_ui_string("NO_COLON"), -1);
    set_string_item("MENU_Y: changed later");
    EXPECT_EQ(ui_text("MENU_X"), "shown by Y");  // the copy took the text of that moment
}

TEST_F(UiStrings, StringTableFileKeepsFirstPositionAndLastText) {
    std::string why;
    FILE* stream = open_named_file(locale_path("alpha_strings.txt"), TEXT_FILE, why);
    ASSERT_NE(stream, nullptr);
    // The checks below depend on the order of lines in the fixture file. According to the test
    // name, a repeated key keeps the position of its first line and the text of its last.
    EXPECT_TRUE(load_ui_string_file(stream, "QA_ID"));
    std::fclose(stream);
    EXPECT_EQ(ui_key_at(0), "FAREWELL");
    EXPECT_EQ(ui_text_at(0), "Goodbye");
    EXPECT_EQ(ui_key_at(1), "GREETING");

    stream = open_named_file(locale_path("shared_strings.txt"), TEXT_FILE, why);
    ASSERT_NE(stream, nullptr);
    load_ui_string_file(stream, "qb");
    std::fclose(stream);
    EXPECT_EQ(ui_text("SHARED"), "in every language");
    EXPECT_EQ(ui_text("GREETING"), "Salute");
    EXPECT_EQ(find_ui_string("DLG_MB_EXIT_QUERY_FMT"), -1);  // another language's line
}

TEST_F(UiStrings, ItemsRoundTripThroughReplace) {
    set_string_item("B_KEY: b text");
    set_string_item("A_KEY: a:text");
    const std::vector<std::string> items = ui_string_items();
    // Items come back in table order as "KEY:text", with no blank after the colon, and
    // set_string_item reads that form back unchanged.
    EXPECT_EQ(items, (std::vector<std::string>{"B_KEY:b text", "A_KEY:a:text"}));
    // Replacing swaps in the whole table: one item leaves a count of one, and the saved items
    // restore the earlier table exactly.
    replace_ui_string_table(string_table_of_items({"ONLY: this"}));
    EXPECT_EQ(ui_string_count(), 1);
    replace_ui_string_table(string_table_of_items(items));
    EXPECT_EQ(ui_string_items(), items);
}

// Texts that a reader holds must survive the table growing under it on another thread.
TEST_F(UiStrings, ReadersKeepTheirTextsWhileTheTableGrows) {
    // The reader spins on STABLE until the writer finishes its 2000 inserts, and any text other
    // than the stored one counts as a mismatch.
    set_string_item("STABLE: stable text");
    std::atomic<bool> done{false};
    std::thread writer([&done] {
        for (int i = 0; i < 2000; ++i) set_string_item("KEY_" + std::to_string(i) + ": text");
        done = true;
    });
    int mismatches = 0;
    while (!done) {
        const std::string text = ui_text("STABLE");
        if (text != "stable text") ++mismatches;
    }
    writer.join();
    EXPECT_EQ(mismatches, 0);
    // The 2000 written keys plus STABLE.
    EXPECT_EQ(ui_string_count(), 2001);
}

}  // namespace
