#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/file_open.h"
#include "support/unusable_files.h"

namespace {

class FileOpen : public ::testing::Test {
  protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kvl_file_open_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path p = dir / std::filesystem::u8path(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static FILE* open(const std::string& path, const file_kind& kind = TEXT_FILE) {
        std::string why;
        return open_named_file(path, kind, why);
    }
    static std::string read_all(FILE* f) {
        std::string out;
        for (int c; (c = fgetc(f)) != EOF;) out += char(c);
        fclose(f);
        return out;
    }
};

TEST_F(FileOpen, ByteOrderMarkIsSkippedOnlyWhenWhole) {
    struct Case {
        std::string bytes, expected;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "abc",
         "abc"},
        {"abc", "abc"},
        {"\xEF\xBB", "\xEF\xBB"},
        {"", ""},
    };
    for (const Case& c : cases) {
        FILE* f = open(write("bom.txt", c.bytes));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(read_all(f), c.expected);
    }
}

TEST_F(FileOpen, TextModeTurnsCrLfIntoLf) {
    std::string big(10000, 'x');  // long enough that a CR lands on a buffer boundary somewhere
    std::string crlf, lf;
    for (int i = 0; i < 3000; ++i) {
        crlf += "line " + std::to_string(i) + "\r\n";
        lf += "line " + std::to_string(i) + "\n";
    }
    const std::string path = write("crlf.txt", "a\r\nb\rc\r\n" + crlf + big + "\r\n");
    EXPECT_EQ(read_all(open(path)), "a\nb\rc\n" + lf + big + "\n");
    EXPECT_EQ(read_all(open(path, PICTURE_FILE)).substr(0, 3), "a\r\n");
}

// A period of 7 against any power-of-two block size: over 7 blocks every byte of the pattern, a CR
// before an LF or before another byte among them, ends a block once.
TEST_F(FileOpen, TextModeCrLfAcrossEveryBlockEnd) {
    std::string crlf, lf;
    for (int i = 0; i < 80000; ++i) {
        crlf += "\r\nb\r\rc\n";
        lf += "\nb\r\rc\n";
    }
    EXPECT_EQ(read_all(open(write("phases.txt", crlf))), lf);
}

TEST_F(FileOpen, NonAsciiAndBackslashPaths) {
    write("\xE6\x98\x9F.dat", "star");
    EXPECT_EQ(read_all(open(dir.string() + "/\xE6\x98\x9F.dat", PICTURE_FILE)), "star");
    std::filesystem::create_directories(dir / "sub");
    write("sub/x.txt", "sub");
    EXPECT_EQ(read_all(open(dir.string() + "\\sub\\x.txt")), "sub");
}

// A regular file of a text kind is read without its byte-order mark and with CR LF made LF;
// what is appended while it is read, past the limit, is not read; a file over the limit is refused
// before a byte of it is read.
TEST_F(FileOpen, ARegularFileIsReadUpToItsLimit) {
    const std::string path = write("limit.txt", "\xEF\xBB\xBF"
                                                "ab\r\ncd\r\n");
    constexpr file_kind eleven{"a file of text", 11, true};
    std::string why;
    FILE* f = open_named_file(path, eleven, why);
    ASSERT_NE(f, nullptr) << why;
    std::ofstream(path, std::ios::app | std::ios::binary) << "grown\n";
    EXPECT_EQ(read_all(f), "ab\ncd\n");
    EXPECT_EQ(why, "");

    constexpr file_kind sixteen{"a file of text", 16, true};
    EXPECT_EQ(open_named_file(path, sixteen, why), nullptr);
    EXPECT_EQ(why, "it holds 17 bytes, more than the 16 a file of text may hold");
}

// A binary kind reads the bytes as they are, seeks within them, and stops at its limit too.
TEST_F(FileOpen, ABinaryFileIsReadAsItIsUpToItsLimit) {
    const std::string path = write("picture.bin", std::string("\xEF\xBB\xBF\r\n\x00\x01", 7));
    constexpr file_kind seven{"a picture", 7, false};
    std::string why;
    FILE* f = open_named_file(path, seven, why);
    ASSERT_NE(f, nullptr) << why;
    std::ofstream(path, std::ios::app | std::ios::binary) << "grown";
    ASSERT_EQ(fseek(f, 3, SEEK_SET), 0);
    EXPECT_EQ(fgetc(f), '\r');
    ASSERT_EQ(fseek(f, 0, SEEK_SET), 0);
    EXPECT_EQ(read_all(f), std::string("\xEF\xBB\xBF\r\n\x00\x01", 7));
}

// What is left of a stream is counted from where it stands, which stays.
TEST_F(FileOpen, BytesLeftAreCountedFromThePosition) {
    const std::string path = write("ten.bin", "0123456789");
    FILE* f = open(path, PICTURE_FILE);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(stream_bytes_left(f), 10);
    ASSERT_EQ(fgetc(f), '0');
    ASSERT_EQ(fgetc(f), '1');
    EXPECT_EQ(stream_bytes_left(f), 8);
    EXPECT_EQ(fgetc(f), '2');
    fclose(f);
}

// Whatever a name leads to that is no regular file within its kind's limit is refused at once, with
// what it is, and never waited on or read: for every kind, a movie's too, which has no limit.
TEST_F(FileOpen, WhatIsNoRegularFileWithinItsLimitIsRefusedAtOnce) {
    for (const file_kind& kind :
         {TEXT_FILE, MODEL_FILE, PICTURE_FILE, TRAJECTORY_FILE, MEDIA_FILE, FONT_FILE, SETTINGS_FILE}) {
        SCOPED_TRACE(kind.noun);
        const std::filesystem::path here = dir / kind.noun;
        std::filesystem::create_directories(here);
        for (const unusable_file& file : make_unusable_files(here, "", ".file", kind)) {
            const reading_as_nobody nobody(file.unreadable);
            open_failure failure;
            EXPECT_EQ(open_named_file((here / file.name).string(), kind, failure), nullptr) << file.name;
            EXPECT_EQ(failure.why, file.why) << file.name;
            EXPECT_FALSE(failure.missing) << file.name;
        }
        std::ofstream(here / "good.file") << "good\n";
        std::string why;
        FILE* good = open_named_file((here / "good.file").string(), kind, why);
        ASSERT_NE(good, nullptr) << why;
        EXPECT_EQ(read_all(good), "good\n");
    }
}

// The opener tells a file that is not there, which many readers pass over in silence, from a
// refusal or a failure, which they name; reading the file whole tells the same.
TEST_F(FileOpen, TellsAMissingFileFromARefusal) {
    const struct {
        std::string path, why;
        bool missing;
    } cases[] = {
        {(dir / "missing.txt").string(), "No such file or directory", true},
        {(dir / "missing" / "x.txt").string(), "No such file or directory", true},
        {dir.string() + "/\xC3\x28.txt", "the name is no UTF-8 text", false},
        {dir.string(), "it is a folder, not a file of text", false},
    };
    for (const auto& c : cases) {
        for (const bool whole : {false, true}) {
            open_failure failure{"left from before", !c.missing};
            const bool opened = whole ? read_named_file(c.path, TEXT_FILE, failure).has_value()
                                      : unique_file(open_named_file(c.path, TEXT_FILE, failure)) != nullptr;
            EXPECT_FALSE(opened) << c.path;
            EXPECT_EQ(failure.why, c.why) << c.path;
            EXPECT_EQ(failure.missing, c.missing) << c.path << (whole ? " read whole" : " opened");
        }
    }
    write("there.txt", "x");
    open_failure failure{"left from before", true};
    EXPECT_EQ(read_named_file((dir / "there.txt").string(), TEXT_FILE, failure), "x");
    EXPECT_EQ(failure.why, "");
    EXPECT_FALSE(failure.missing);
}

// The line for a file that does not open names what named it, printed safely, unless nothing did.
TEST(ReportUnopened, NamesWhatNamedTheFile) {
    testing::internal::CaptureStderr();
    report_unopened("locale/x.lang:3: FONT", "fifo\x01.ttf", "it is a FIFO, not a font", "the texts lack it");
    report_unopened("", "a.txt", "No such file or directory", "nothing is shown");
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "locale/x.lang:3: FONT: Cannot open fifo\\x01.ttf: it is a FIFO, not a font: the texts lack it\n"
        "Cannot open a.txt: No such file or directory: nothing is shown\n");
}

}  // namespace
