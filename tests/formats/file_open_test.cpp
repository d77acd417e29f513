#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
        for (const char* mode : {"rb", "rt"}) {
            FILE* f = fopen_utf8(write("bom.txt", c.bytes).c_str(), mode);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(read_all(f), c.expected) << mode;
        }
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
    EXPECT_EQ(read_all(fopen_utf8(path.c_str(), "rt")), "a\nb\rc\n" + lf + big + "\n");
    EXPECT_EQ(read_all(fopen_utf8(path.c_str(), "rb")).substr(0, 3), "a\r\n");
}

// A period of 7 against any power-of-two block size: over 7 blocks every byte of the pattern, a CR
// before an LF or before another byte among them, ends a block once.
TEST_F(FileOpen, TextModeCrLfAcrossEveryBlockEnd) {
    std::string crlf, lf;
    for (int i = 0; i < 80000; ++i) {
        crlf += "\r\nb\r\rc\n";
        lf += "\nb\r\rc\n";
    }
    EXPECT_EQ(read_all(fopen_utf8(write("phases.txt", crlf).c_str(), "rt")), lf);
}

TEST_F(FileOpen, NonAsciiAndBackslashPaths) {
    write("\xE6\x98\x9F.dat", "star");
    EXPECT_EQ(read_all(fopen_utf8((dir.string() + "/\xE6\x98\x9F.dat").c_str(), "rb")), "star");
    std::filesystem::create_directories(dir / "sub");
    write("sub/x.txt", "sub");
    EXPECT_EQ(read_all(fopen_utf8((dir.string() + "\\sub\\x.txt").c_str(), "rt")), "sub");
}

TEST_F(FileOpen, RefusesInvalidPathsDirectoriesAndMissingFiles) {
    write("ok.txt", "x");
    const std::string invalid = dir.string() + "/\xC3\x28.txt";
    EXPECT_EQ(fopen_utf8(invalid.c_str(), "rb"), nullptr);
    EXPECT_EQ(fopen_utf8((dir.string() + "/\xED\xA0\x80").c_str(), "wb"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "\xED\xA0\x80"));
    EXPECT_EQ(fopen_utf8(dir.string().c_str(), "rb"), nullptr);
    EXPECT_EQ(fopen_utf8(dir.string().c_str(), "rt"), nullptr);
    EXPECT_EQ(fopen_utf8((dir.string() + "/missing.txt").c_str(), "rt"), nullptr);
    EXPECT_EQ(fopen_utf8(nullptr, "rb"), nullptr);
}

TEST_F(FileOpen, WritingStartsAtTheBeginning) {
    const std::string path = (dir / "out.txt").string();
    for (const char* mode : {"wt", "wb"}) {
        FILE* f = fopen_utf8(path.c_str(), mode);
        ASSERT_NE(f, nullptr);
        fputs("one\ntwo\n", f);
        fclose(f);
        EXPECT_EQ(read_all(fopen_utf8(path.c_str(), "rb")), "one\ntwo\n") << mode;
    }
}

// A regular file within the limit reads as "rt" reads it (byte-order mark skipped, CR LF made LF);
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
            std::string why;
            EXPECT_EQ(open_named_file((here / file.name).string(), kind, why), nullptr) << file.name;
            EXPECT_EQ(why, file.why) << file.name;
        }
        std::ofstream(here / "good.file") << "good\n";
        std::string why;
        FILE* good = open_named_file((here / "good.file").string(), kind, why);
        ASSERT_NE(good, nullptr) << why;
        EXPECT_EQ(read_all(good), "good\n");
    }
}

// errno tells a file that is not there (ENOENT), which many readers pass over in silence, from a
// refusal (0), which they name: a name that is no UTF-8 text is refused whatever errno was before.
TEST_F(FileOpen, ErrnoTellsAMissingFileFromARefusal) {
    const struct {
        std::string path, why;
        int error;
    } cases[] = {
        {(dir / "missing.txt").string(), "No such file or directory", ENOENT},
        {dir.string() + "/\xC3\x28.txt", "the name is no UTF-8 text", 0},
        {dir.string(), "it is a folder, not a file of text", 0},
    };
    for (const auto& c : cases) {
        for (const bool whole : {false, true}) {
            errno = c.error == ENOENT ? EACCES : ENOENT;
            std::string why;
            const bool opened = whole ? read_named_file(c.path, TEXT_FILE, why).has_value()
                                      : unique_file(open_named_file(c.path, TEXT_FILE, why)) != nullptr;
            const int error = errno;
            EXPECT_FALSE(opened) << c.path;
            EXPECT_EQ(why, c.why) << c.path;
            EXPECT_EQ(error, c.error) << c.path << (whole ? " read whole" : " opened");
        }
    }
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
