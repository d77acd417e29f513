#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/file_open.h"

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
// before a byte of it is read, and so is what is no regular file.
TEST_F(FileOpen, ARegularFileIsReadUpToItsLimit) {
    const std::string path = write("limit.txt", "\xEF\xBB\xBF"
                                                "ab\r\ncd\r\n");
    std::string problem;
    FILE* f = fopen_regular_text(path.c_str(), 11, problem);
    ASSERT_NE(f, nullptr) << problem;
    std::ofstream(path, std::ios::app | std::ios::binary) << "grown\n";
    EXPECT_EQ(read_all(f), "ab\ncd\n");
    EXPECT_EQ(problem, "");

    const struct {
        std::string path;
        size_t limit;
        std::string problem;
    } refused[] = {
        {path, 16, "it holds 17 bytes, more than the 16 a file of this kind may hold"},
        {dir.string(), 100, "it is a folder, not a file of text"},
        {"/dev/null", 100, "it is a device, not a file of text"},
        {(dir / "missing.txt").string(), 100, ""},
        {dir.string() + "/\xC3\x28.txt", 100, ""},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(fopen_regular_text(r.path.c_str(), r.limit, problem), nullptr) << r.path;
        EXPECT_EQ(problem, r.problem);
    }
}

}  // namespace
