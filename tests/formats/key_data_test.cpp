#include "formats/key_data.h"

#include <gtest/gtest.h>

#include <thread>

#include "formats/file_open.h"
#include "support/text_stream.h"

namespace {

using strings = std::vector<std::string>;

std::vector<key_data> read_all_records(FILE* stream) {
    std::vector<key_data> records;
    for (key_data record = read_key_data(stream); !record.key.empty(); record = read_key_data(stream))
        records.push_back(std::move(record));
    return records;
}

std::vector<key_data> read_all_records(const std::string& text) {
    const text_stream stream(text);
    return read_all_records(stream.get());
}

TEST(ReadKeyData, RecordTable) {
    struct Case {
        const char* file;
        std::vector<key_data> expected;
    } cases[] = {
        {"NAME : Earth\n", {{"NAME", {"Earth"}}}},
        {"\t NAME\t:  Earth \t\n", {{"NAME", {"Earth"}}}},
        {"LIST : a, b,\nc, d,\ne, f\n", {{"LIST", {"a", "b", "c", "d", "e", "f"}}}},
        {"LIST :\na, b\n", {{"LIST", {"a", "b"}}}},
        {"LIST : a,\nc\nx, y\n", {{"LIST", {"a", "x", "y"}}}},
        {"TIME : \"12:30\"\n", {{"TIME", {"12:30"}}}},
        {"NAMES : \"a, b\"\n", {{"NAMES", {"a", "b"}}}},
        {"// comment\n\nno colon here\nNAME : Earth\n", {{"NAME", {"Earth"}}}},
        {"LIST : a,", {{"LIST", {"a"}}}},
        {"", {}},
        {"NAME : \" padded \" // note\n", {{"NAME", {"padded"}}}},
        {"LIST : a,,b,\n", {{"LIST", {"a", "", "b"}}}},
        {"URL : \"http://x\", y\n", {{"URL", {"http://x", "y"}}}},
        {"LIST : a,\nK: v, w\n", {{"LIST", {"a", "K: v", "w"}}}},  // continuation splits at commas only
        {"A : 1\nB : 2\n", {{"A", {"1"}}, {"B", {"2"}}}},
        {"EMPTY :\n", {{"EMPTY", {}}}},
    };
    for (const Case& c : cases) {
        const std::vector<key_data> records = read_all_records(c.file);
        ASSERT_EQ(records.size(), c.expected.size()) << c.file;
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].key, c.expected[i].key) << c.file;
            EXPECT_EQ(records[i].values, c.expected[i].values) << c.file;
        }
    }
}

// A malformed record line is skipped and the records after it still read.
TEST(ReadKeyData, MalformedLinesAreSkipped) {
    testing::internal::CaptureStderr();
    const std::vector<key_data> records = read_all_records("A : 1\nTIME : 12:30\n : no key\nB : 2\n");
    const std::string notes = testing::internal::GetCapturedStderr();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].key, "A");
    EXPECT_EQ(records[1].key, "B");
    EXPECT_EQ(records[1].values, strings{"2"});
    EXPECT_NE(notes.find("TIME : 12:30"), std::string::npos);
}

// Within a file's scope a damaged file gets one line however many lines it loses: the count and the
// first, its raw bytes escaped; the records around them still read.
TEST(ReadKeyData, AFileScopeReportsItsSkippedLinesInOneLine) {
    std::string junk = "A : 1\n";
    for (int i = 0; i < 500; ++i) junk += "\x01\xFF:\x1B[2J:x\n";
    junk += "B : 2\n";
    testing::internal::CaptureStderr();
    std::vector<key_data> records;
    {
        const key_data_file_scope scope("/data/junk.dat");
        records = read_all_records(junk);
        drop_key_data_record("the record \"C\": its values do not convert");
    }
    const std::string notes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(
        notes,
        "/data/junk.dat: 501 records dropped; the first: the malformed line \"\\x01\\xFF:\\x1B[2J:x\"\n");
}

// Junk in place of a record file: its lines that are not text are counted whether or not they hold a
// colon, while a text line without one stays a quiet comment.
TEST(ReadKeyData, LinesThatAreNotTextAreCountedWithOrWithoutAColon) {
    testing::internal::CaptureStderr();
    std::vector<key_data> records;
    {
        const key_data_file_scope scope("junk.dat");
        records = read_all_records(
            "A : 1\n\xFF\xFE\x01 junk\nno colon here\n\xF0KEY : 2\nLIST : a,\n\x02,\xFF\nB : 3\n");
    }
    const std::string notes = testing::internal::GetCapturedStderr();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].key, "LIST");
    EXPECT_EQ(records[1].values, strings{"a"});
    EXPECT_EQ(
        notes,
        "junk.dat: 3 records dropped; the first: the line \"\\xFF\\xFE\\x01 junk\", which is not text\n");
}

// Loaders pass one record to every call: each call leaves exactly its record, however many values
// and however long the strings that the record held before.
TEST(ReadKeyData, ReusedRecordHoldsOnlyTheLatest) {
    const std::string long_value(100, 'v');
    const text_stream stream("MANY : " + long_value +
                             ", b, c, d,\ne, f\nONE : x\nBAD : 1:2\nTWO : \"q, r\"\nEMPTY :\n");
    const std::vector<key_data> expected = {
        {"MANY", {long_value, "b", "c", "d", "e", "f"}}, {"ONE", {"x"}}, {"TWO", {"q", "r"}}, {"EMPTY", {}}};
    testing::internal::CaptureStderr();
    key_data record;
    for (const key_data& e : expected) {
        ASSERT_TRUE(read_key_data(stream.get(), record)) << e.key;
        EXPECT_EQ(record.key, e.key);
        EXPECT_EQ(record.values, e.values) << e.key;
    }
    EXPECT_FALSE(read_key_data(stream.get(), record));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(record.key.empty());
    EXPECT_TRUE(record.values.empty());
}

TEST(ReadKeyData, LongLinesAreReadWhole) {
    std::string value(3000, 'x');
    value[1500] = '\xE3';  // a UTF-8 sequence across the old 1023-byte piece boundary
    value[1501] = '\x81';
    value[1502] = '\x82';
    std::string many_values;
    for (int i = 0; i < 400; ++i) many_values += ", v" + std::to_string(i);
    const std::vector<key_data> records =
        read_all_records("LONG : " + value + "\nMANY : " + many_values.substr(2) + "\nNEXT : 1\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].values, strings{value});
    EXPECT_EQ(records[1].values.size(), 400u);
    EXPECT_EQ(records[1].values.back(), "v399");
    EXPECT_EQ(records[2].key, "NEXT");
    // Values that end the line on and around the edges of the pieces it is read in.
    for (const size_t length : {4086, 4087, 4088, 4089, 8183, 8184, 8185}) {
        const std::string edge(length, 'e');
        const std::vector<key_data> edges = read_all_records("EDGE : " + edge + "\nNEXT : 1\nLAST : " + edge);
        ASSERT_EQ(edges.size(), 3u) << length;
        EXPECT_EQ(edges[0].values, strings{edge}) << length;
        EXPECT_EQ(edges[1].key, "NEXT") << length;
        EXPECT_EQ(edges[2].values, strings{edge}) << length;
    }
}

// A line longer than any record of its file can be is named with its line and passed over, and the
// records around it are read; within a record's continuation it ends that record.
TEST(ReadKeyData, ALineLongerThanItsFileAllowsIsNamedAndPassedOver) {
    const std::string text = "A : 1\nLONG : " + std::string(100000, 'x') + "\nB : 2\nLIST : a,\n" +
                             std::string(5000, 'y') + ",\nC : 3\n" + std::string(9000, 'z');
    testing::internal::CaptureStderr();
    std::vector<key_data> records;
    {
        const key_data_file_scope scope("big.dat", "", 64);
        records = read_all_records(text);
    }
    const std::string notes = testing::internal::GetCapturedStderr();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].key, "A");
    EXPECT_EQ(records[1].key, "B");
    EXPECT_EQ(records[1].line, 3);
    EXPECT_EQ(records[2].key, "LIST");
    EXPECT_EQ(records[2].values, strings{"a"});
    EXPECT_EQ(records[3].key, "C");
    EXPECT_EQ(records[3].values, strings{"3"});
    EXPECT_EQ(notes, "big.dat: ends inside a line (its last line has no line end): it may be cut short\n"
                     "big.dat: 3 records dropped; the first: line 2, longer than the 64 bytes a line of this "
                     "file may hold: \"LONG : " +
                         std::string(53, 'x') + "\"\n");
}

// Lines are read in pieces: a line of any length, NUL bytes and all, comes whole whether its end falls
// on a piece's edge or the file ends inside it; one over the given length keeps one byte more than it.
TEST(ReadTextLine, LinesOfAnyLengthAroundThePiecesRead) {
    for (const size_t length : {0, 1, 4093, 4094, 4095, 4096, 4097, 8190, 8191, 8192, 12289}) {
        std::string line(length, 'a');
        for (size_t i = 0; i < length; i += 1000) line[i] = '\0';
        for (const bool last_line_end : {true, false}) {
            const text_stream stream(line + "\n" + line + "\nnext\n" + line + (last_line_end ? "\n" : ""));
            std::string read;
            ASSERT_TRUE(read_text_line(stream.get(), read)) << length;
            EXPECT_EQ(read, line) << length;
            ASSERT_TRUE(read_text_line(stream.get(), read, 100)) << length;
            EXPECT_EQ(read, line.substr(0, 101)) << length;
            ASSERT_TRUE(read_text_line(stream.get(), read)) << length;
            EXPECT_EQ(read, "next") << length;
            const bool last = read_text_line(stream.get(), read);
            EXPECT_EQ(last, length > 0 || last_line_end) << length;
            if (last) {
                EXPECT_EQ(read, line) << length;
            }
            EXPECT_FALSE(read_text_line(stream.get(), read)) << length;
        }
    }
}

TEST(ReadKeyData, CrlfFileReadsLikeLf) {
    std::string why;
    FILE* stream = open_named_file(fixture_path("records_crlf.dat"), CATALOGUE_FILE, why);
    ASSERT_NE(stream, nullptr);
    const std::vector<key_data> records = read_all_records(stream);
    std::fclose(stream);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].key, "NAME");
    EXPECT_EQ(records[0].values, strings{"Earth"});
    EXPECT_EQ(records[1].values, (strings{"1", "2", "3", "4"}));
    EXPECT_EQ(records[2].values, (strings{"last"}));
}

// Loads may run on the timer or listener thread while the main thread reads another file.
TEST(ReadKeyData, ThreadsReadTheirOwnFiles) {
    auto read_many = [](char letter, int& mismatches) {
        std::string text;
        for (int i = 0; i < 2000; ++i)
            text += std::string(1, letter) + " : " + std::string(300, letter) + "\n";
        for (const key_data& record : read_all_records(text))
            if (record.key != std::string(1, letter) || record.values != strings{std::string(300, letter)})
                ++mismatches;
    };
    int mismatches_a = 0, mismatches_b = 0;
    std::thread a(read_many, 'a', std::ref(mismatches_a));
    std::thread b(read_many, 'b', std::ref(mismatches_b));
    a.join();
    b.join();
    EXPECT_EQ(mismatches_a, 0);
    EXPECT_EQ(mismatches_b, 0);
}

TEST(SplitQuoted, Table) {
    struct Case {
        const char *text, *separators;
        strings expected;
    } cases[] = {
        {"", ",", {""}},
        {"a,b", ",", {"a", "b"}},
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"\"a,b\",c", ",", {"a,b", "c"}},
        {"\"unclosed,still one", ",", {"unclosed,still one"}},
        {"it's,x", ",", {"it's", "x"}},
        {"a:b,c", ":,", {"a", "b", "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_quoted(c.text, c.separators), c.expected) << c.text;
}

TEST(TextHelpers, TrimAndComments) {
    EXPECT_EQ(trim(" \t a b \n", TRIM_SET), "a b");
    EXPECT_EQ(trim(" \t\n", TRIM_SET), "");
    EXPECT_EQ(trim("x\r", TRIM_SET), "x\r");  // a CR that reaches the reader stays
    strings parts{" a ", "", "\tb\n"};
    trim_all(parts, TRIM_SET);
    EXPECT_EQ(parts, (strings{"a", "", "b"}));

    struct Case {
        const char *line, *expected;
    } cases[] = {
        {"", ""},
        {"a // b", "a "},
        {"a / b", "a / b"},
        {"/", "/"},
        {"\"a // b\" // c", "\"a // b\" "},
        {"\"unclosed // kept", "\"unclosed // kept"},
        {"//", ""},
        {"a/", "a/"},
    };
    for (const Case& c : cases) EXPECT_EQ(strip_line_comment(c.line), c.expected) << c.line;
    EXPECT_TRUE(equal_ignoring_case("DeFault", "default"));
    EXPECT_FALSE(equal_ignoring_case("defaults", "default"));
}

}  // namespace
