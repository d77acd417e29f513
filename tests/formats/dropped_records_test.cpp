#include "formats/dropped_records.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/printable_text.h"

namespace {

// Whatever the bytes, the text shown is one line of readable characters: valid UTF-8 stays, every
// other byte is escaped, and a long text is cut.
TEST(PrintableText, RawBytesNeverReachTheLine) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text", "plain text"},
        {"tab\there\nnewline", "tab\\x09here\\x0Anewline"},
        {"\x1B[2J", "\\x1B[2J"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xC3\xA9 \xE6\x98\x9F", "caf\xC3\xA9 \xE6\x98\x9F"},
        {"\xC3", "\\xC3"},                             // cut sequence
        {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"\xFF\xFE", "\\xFF\\xFE"},
        {std::string("a\0b", 3), "a\\x00b"},
        {std::string(100, 'x'), std::string(80, 'x') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printable_text(c.text), c.shown);
    }
}

// What a text file may hold on a line, against what junk in its place holds on nearly every line.
TEST(PrintableText, TextLinesAreWellFormedUtf8WithoutControlBytes) {
    const struct {
        std::string line;
        bool text;
    } cases[] = {
        {"", true},
        {"KEY : value\twith a tab\r", true},
        {"\xE6\x98\x9F: \xE3\x82\xB7\xE3\x83\xAA\xE3\x82\xA6\xE3\x82\xB9", true},
        {"a\x1B[2J", false},
        {std::string("a\0b", 3), false},
        {"\x7F", false},
        {"caf\xE9", false},  // Latin-1
        {"\xC3", false},
        {"\xED\xA0\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_text_line(c.line), c.text) << printable_text(c.line);
}

TEST(DroppedRecords, OneLineWithTheCountAndTheFirst) {
    dropped_records records{"/data/hip.dat", 0, {}};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(report_dropped_records(records));
    drop_record(records, "record 3, \x07 bell");
    drop_record(records, "record 9");
    EXPECT_TRUE(report_dropped_records(records, 10));
    records.dropped = 1;
    EXPECT_TRUE(report_dropped_records(records));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "/data/hip.dat: 2 records dropped of 10; the first: record 3, \\x07 bell\n"
              "/data/hip.dat: 1 record dropped; the first: record 3, \\x07 bell\n");
}

}  // namespace
