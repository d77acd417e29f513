/*
 * Checks the settings-file reader. parse_profile splits text into sections and key lines.
 * profile_get_string and profile_get_int look values up with the Windows rules for case, trimming,
 * quotes, duplicates, buffer size and number parsing. The parser also takes UTF-16 in either byte
 * order, and it notes when the last line has no line end.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// Starts with the UTF-8 byte order mark, and lines end in CR LF; the second language line is
// ignored because Language came first.
const char* const sample = "\xEF\xBB\xBF"
                           "Orphan=before any section\r\n"
                           "[System]\r\n"
                           "  Language = ja  \r\n"
                           "; Language=commented\r\n"
                           "Quoted=\"  padded  \"\r\n"
                           "Single='x'\r\n"
                           "Mismatched=\"x'\r\n"
                           "Inline=1 ; x\r\n"
                           "language=second occurrence\r\n"
                           "NoEquals\r\n"
                           "Empty=\r\n"
                           "[ window ]\r\n"
                           "WinX=-5\r\n"
                           "[Broken\r\n"
                           "WinY=7\r\n"
                           "[SYSTEM]\r\n"
                           "VSYNC=0\r\n";

TEST(Profile, AFileWhoseLastLineHasNoLineEndMayBeCutShort) {
    EXPECT_FALSE(parse_profile("[A]\nB=1\n").ends_inside_a_line);
    EXPECT_FALSE(parse_profile("").ends_inside_a_line);
    const profile_file cut = parse_profile("[A]\n[B]\nC=1");
    EXPECT_TRUE(cut.ends_inside_a_line);
    ASSERT_EQ(cut.sections.size(), 2u);
    EXPECT_EQ(cut.sections[1].line, 2);
    EXPECT_EQ(*profile_find(cut, "B", "C"), "1");
}

TEST(Profile, StringReadsFollowTheWindowsRules) {
    const profile_file ini = parse_profile(sample);
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"system", "LANGUAGE", "ja"},        // names without regard to case, value trimmed
        {"System", "Quoted", "  padded  "},  // one pair of quotes removed, the inside kept
        {"System", "Single", "x"},
        {"System", "Mismatched", "\"x'"},
        {"System", "Inline", "1 ; x"},  // no inline comments
        {"System", "Empty", ""},
        {"System", "VSYNC", "default"},  // a later section of the same name is not seen
        {"System", "NoEquals", "default"},
        {"System", "Orphan", "default"},
        {"Window", "WinX", "-5"},
        {"Window", "WinY", "7"},  // a header without "]" leaves the section as it was
        {"Absent", "Language", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profile_get_string(ini, c.section, c.key, "default", 256), c.expected)
            << c.section << "/" << c.key;
}

TEST(Profile, StringsAreCutToTheBufferSize) {
    const profile_file ini = parse_profile("[S]\nKey=abcdef\n");
    // A size of n gives at most n - 1 characters: 4 gives abc, 3 cuts the default to uv, and 0
    // gives nothing.
    EXPECT_EQ(profile_get_string(ini, "S", "Key", "", 4), "abc");
    EXPECT_EQ(profile_get_string(ini, "S", "Missing", "uvwxyz", 3), "uv");
    EXPECT_EQ(profile_get_string(ini, "S", "Key", "", 0), "");
}

TEST(Profile, IntegersTakeTheSignAndLeadingDigits) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"-5", -5},
        {"+7", 7},
        {"12abc", 12},
        {"1 ; x", 1},
        {"abc", 99},
        {"", 99},
        {"-", 99},
        {"0", 0},
        {"\"42\"", 42},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"-2147483648", INT_MIN},
    };
    // Digits stop at the first non-digit, values beyond int are clamped to INT_MAX or INT_MIN,
    // quotes are stripped first, and a value with no digits gives the default 99.
    for (const Case& c : cases) {
        const profile_file ini = parse_profile(std::string("[S]\nKey=") + c.value + "\n");
        EXPECT_EQ(profile_get_int(ini, "S", "Key", 99), c.expected) << c.value;
    }
    // An empty file has no section, so the default -3 comes back.
    EXPECT_EQ(profile_get_int(parse_profile(""), "S", "Key", -3), -3);
}

// A settings file saved as UTF-16 is read as the same file in UTF-8, in either byte order, a
// character beyond the BMP (a surrogate pair) and a lone surrogate included.
TEST(Profile, UTF16TextWithItsByteOrderMarkIsRead) {
    const std::u16string text = u"[System]\r\nLanguage=ja\r\n[Window]\r\nWinW=800\r\nTitle=\u00E9\U0001F30D";
    for (const bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
        std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        // Writes one UTF-16 code unit as two bytes, high byte first only for big-endian.
        const auto add = [&](char16_t unit) {
            const char high = char(unit >> 8), low = char(unit & 0xFF);
            bytes += big_endian ? std::string{high, low} : std::string{low, high};
        };
        for (const char16_t unit : text) add(unit);
        // A high surrogate followed by x rather than a low surrogate; the Title check expects
        // U+FFFD followed by the x.
        add(0xD800);  // a lone surrogate
        add(u'x');
        const profile_file file = parse_profile(bytes);
        EXPECT_EQ(profile_get_string(file, "System", "Language", "", 256), "ja");
        EXPECT_EQ(profile_get_int(file, "Window", "WinW", 0), 800);
        EXPECT_EQ(profile_get_string(file, "Window", "Title", "", 256), "\u00E9\U0001F30D\uFFFDx");
        // The bad surrogate is replaced, and its line is not counted as damaged.
        EXPECT_TRUE(file.damaged_lines.empty());
    }
}

}  // namespace
