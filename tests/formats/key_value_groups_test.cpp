/*
 * Checks the reader of text files made of "key : value" lines under [square] and <angle> headers.
 * read_key_value_groups collects every group by name into two maps, one per header kind.
 * read_key_value_group keeps only the lines of the sections that select one wanted name.
 * parse_group_header and parse_group_name_list decode a header line and its comma list. Lines
 * before any header fall into "default".
 */
#include "formats/key_value_groups.h"

#include <gtest/gtest.h>

#include "formats/file_open.h"
#include "support/text_stream.h"

// Lets googletest print key_value values in failure messages instead of raw bytes.
void PrintTo(const key_value& line, std::ostream* out) {
    *out << "{" << line.key << " = " << line.value << "}";
}

namespace {

using lines = std::vector<key_value>;
using group_map = std::map<std::string, lines>;

// Both readers are expected to return 1 for every table file, including empty ones.
key_value_groups read_groups(const std::string& text) {
    const text_stream stream(text);
    key_value_groups groups;
    EXPECT_EQ(read_key_value_groups(stream.get(), groups), 1);
    return groups;
}

lines read_group(const std::string& text, const char* wanted) {
    const text_stream stream(text);
    // The result starts with a stale entry, so each table row also proves that the reader clears
    // its output before filling it.
    lines result{{"stale", "entry"}};
    EXPECT_EQ(read_key_value_group(stream.get(), wanted, result), 1);
    return result;
}

// A value keeps inner colons and is cut at "//" outside quotes, and quotes are removed. A line
// without a colon gets an empty value. A header holding a colon is read as a line. Blank lines and
// a header with no lines leave no group.
TEST(ReadKeyValueGroups, Table) {
    struct Case {
        const char* file;
        group_map square, angle;
    } cases[] = {
        {"TITLE : Earth and Moon\n", {{"default", {{"TITLE", "Earth and Moon"}}}}, {}},
        {"[MAIN]\nA : 1, 2\nB\n", {{"MAIN", {{"A", "1, 2"}, {"B", ""}}}}, {}},
        {"[X]\nK : 1\n<X>\nK : 2\n", {{"X", {{"K", "1"}}}}, {{"X", {{"K", "2"}}}}},
        {"TIME : 12:30\n", {{"default", {{"TIME", "12:30"}}}}, {}},
        {"NOTE : a // b\n", {{"default", {{"NOTE", "a"}}}}, {}},
        {"NOTE : \"a // b\"\n", {{"default", {{"NOTE", "a // b"}}}}, {}},
        {"   \n  [G]  \nK : v\n", {{"G", {{"K", "v"}}}}, {}},
        {"[ G ]\nK : v\n", {{" G ", {{"K", "v"}}}}, {}},                    // header names are not trimmed
        {"[A:B]\nK : v\n", {{"default", {{"[A", "B]"}, {"K", "v"}}}}, {}},  // a colon makes it a line
        {"[]\nK : v\n", {{"", {{"K", "v"}}}}, {}},
        {"// only a comment\n\n", {}, {}},
        {"[A]\n", {}, {}},
    };
    for (const Case& c : cases) {
        const key_value_groups groups = read_groups(c.file);
        EXPECT_EQ(groups.square_groups, c.square) << c.file;
        EXPECT_EQ(groups.angle_groups, c.angle) << c.file;
    }
}

// Lines before any header and lines under [default], in any letter case, are always kept. Other
// names compare case-sensitively. An angle header ends the selected square section, and an empty
// header keeps the current one. A blank line inside a kept section becomes an empty entry.
TEST(ReadKeyValueGroup, Table) {
    struct Case {
        const char* file;
        lines expected;
    } cases[] = {
        {"K : 0\n[A]\nK : 1\n[B, C]\nK : 2\n", {{"K", "0"}, {"K", "2"}}},
        {"[A]\nK : 1\n[default]\nK : 3\n", {{"K", "3"}}},
        {"[B]\nK : 1\n<A>\nK : 2\n", {{"K", "1"}}},
        {"[A]\nK : 1\n<B>\nK : 2\n", {}},
        {"[b]\nK : 1\n", {}},
        {"[B]\n\nK : 1\n", {{"", ""}, {"K", "1"}}},
        {"[A, DEFAULT]\nK : 1\n", {{"K", "1"}}},
        {"[ , ]\nK : 1\n", {{"K", "1"}}},
        {"[B]\nK : 1\n[]\nK : 2\n", {{"K", "1"}, {"K", "2"}}},  // an empty header changes nothing
        {"[A]\nK : 1\n[\"B:x\"]\nK : 2\n", {}},
        {"[A]\nK : 1\n[C, B]\nK : 2\n[A]\nK : 3\n", {{"K", "2"}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_group(c.file, "B"), c.expected) << c.file;
}

// String tables hold long texts: 200 CJK characters are 600 bytes and must stay one entry.
TEST(ReadKeyValueGroup, LongLinesStayWhole) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "\xE6\x98\x9F";
    // The next key being NEXT shows that no part of the long value spilled into an entry of its
    // own.
    const lines result = read_group("[B]\nSTAR : " + text + "\nNEXT : 1\n", "B");
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].value, text);
    EXPECT_EQ(result[1].key, "NEXT");
}

// Carriage returns are dropped, so the CRLF fixture gives the same entries, including the empty
// one for its blank line, that an LF file would.
TEST(ReadKeyValueGroup, CrlfFileReadsLikeLf) {
    std::string why;
    FILE* stream = open_named_file(fixture_path("groups_crlf.txt"), TEXT_FILE, why);
    ASSERT_NE(stream, nullptr);
    lines result;
    read_key_value_group(stream, "en", result);
    std::fclose(stream);
    EXPECT_EQ(result, (lines{{"", ""},
                             {"MENU_TITLE", "Default title"},
                             {"MENU_TITLE", "Solar System"},
                             {"TITLE", "Tour: planets"}}));
}

TEST(GroupHeaders, ParseTable) {
    struct Case {
        const char* line;
        int type;
        const char* name;
    } cases[] = {
        {"[A]", 0, "A"}, {"<A>", 1, "A"}, {"[]", 0, ""},   {"[A>", -1, ""},
        {"[", -1, ""},   {"A", -1, ""},   {"<A]", -1, ""}, {"[A, B]", 0, "A, B"},
    };
    for (const Case& c : cases) {
        // Type 0 is a square header and 1 an angle header. A missing or mismatched closing bracket
        // gives -1 with an empty name, and the name is the inner text untrimmed.
        const group_key_info header = parse_group_header(c.line);
        EXPECT_EQ(header.type, c.type) << c.line;
        EXPECT_EQ(header.name, c.name) << c.line;
    }
    std::vector<std::string> names{"old"};
    // The list replaces what names held before. Items are trimmed of spaces and quotes, and empty
    // items are skipped.
    parse_group_name_list(" A , \"B\" ,, C ", names);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    // A "Default" item empties the whole list.
    parse_group_name_list("A, Default, C", names);
    EXPECT_TRUE(names.empty());
}

}  // namespace
