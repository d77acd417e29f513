/*
 * Checks the text helpers in formats/unicode.h against tables of expected bytes and units,
 * including how they treat malformed, overlong, surrogate and out-of-range input. The lenient
 * decoders and encoders are pinned down case by case. is_valid_utf8 and utf8_to_wide are held to a
 * strict reference: iconv converts valid UTF-8 to UTF-16LE, and utf8_to_wide must match it plus a
 * closing NUL unit.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "formats/unicode.h"

namespace {

TEST(Utf8Decode, Table) {
    struct Case {
        std::string bytes;
        uint32_t code_point;
        int length;
    } cases[] = {
        {"\x41", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE6\x97\xA5", 0x65E5, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80", 0, 1},
        {"\xFE", 0, 1},
        {"\xFF", 0, 1},
        {std::string("\xC0\x80", 2), 0, 2},  // overlong forms are accepted
        {"\xFD\xBF\xBF\xBF\xBF\xBF", 0x7FFFFFFF, 6},
        {"\xE6\x97", 0, 2},  // cut short by the end of the text: nothing past it is read
    };
    for (const Case& c : cases) {
        int length = -1;
        // An invalid lead byte yields code point 0 with a length of 1, so the caller can step past
        // it. A sequence cut short reports only the bytes actually present.
        EXPECT_EQ(utf8_decode(c.bytes.data(), c.bytes.size(), length), c.code_point) << c.bytes;
        EXPECT_EQ(length, c.length) << c.bytes;
    }
}

TEST(Utf8Decode, NulTerminatedFormStopsAtNul) {
    const char text[] = "\xE6\x97";  // a three-byte lead with one byte before the NUL
    int length = 0;
    // The NUL at text[2] ends the sequence just as the size does in the sized form, so the
    // three-byte lead gives 0 with length 2. Decoding the NUL itself then gives 0 with length 1.
    EXPECT_EQ(utf8_decode(text, length), 0u);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(utf8_decode(text + 2, length), 0u);
    EXPECT_EQ(length, 1);
}

TEST(Utf8Encode, Table) {
    struct Case {
        uint32_t code_point;
        std::string bytes;
    } cases[] = {
        {0x41, "\x41"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
        {0x80000041, "\xFC\x80\x80\x80\x81\x81"},  // bit 31 is dropped
    };
    for (const Case& c : cases) {
        // Seven bytes hold the longest, six-byte form plus the NUL the encoder writes after it,
        // which the check of out[n] reads.
        char out[7];
        const int n = utf8_encode(c.code_point, out);
        EXPECT_EQ(std::string(out, size_t(n)), c.bytes) << std::hex << c.code_point;
        EXPECT_EQ(out[n], 0);
    }
}

TEST(Utf16Encode, Table) {
    struct Case {
        uint32_t code_point;
        std::u16string units;
    } cases[] = {
        {0x41, u"\x0041"},
        {0xFFFF, std::u16string(1, char16_t(0xFFFF))},
        {0x1F600, {char16_t(0xD83D), char16_t(0xDE00)}},
        {0xD800, {char16_t(0xDBF6), char16_t(0xDC00)}},  // a lone surrogate wraps
        {0x110000, {char16_t(0xD800), char16_t(0xDC00)}},
    };
    for (const Case& c : cases) {
        char16_t out[2];
        // 0xFFFF stays one unit, but 0xD800 takes the pair path. Its expected units are those of
        // 0xD800 − 0x10000 wrapped to 0xFFFFD800, giving DBF6 and DC00. For 0x110000 the offset
        // 0x100000 loses its top bit, giving D800 DC00.
        const int n = utf16_encode(c.code_point, out);
        EXPECT_EQ(std::u16string(out, size_t(n)), c.units) << std::hex << c.code_point;
    }
}

TEST(StringConversions, WideStringsKeepTheirClosingNul) {
    struct Case {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"", std::u16string(1, u'\0')},
        {std::string("a\0b", 3), std::u16string(u"a\0b\0", 4)},
        {"\xF0\x9F\x98\x80", std::u16string(u"\xD83D\xDE00\0", 3)},
        {"\xED\xA0\x80", std::u16string(u"\xDBF6\xDC00\0", 3)},
        {"\xE6\x97\xA5\xE6\x9C\xAC", std::u16string(u"\x65E5\x672C\0", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_wide(c.utf8), c.wide) << c.utf8;
}

TEST(StringConversions, Utf16ToUtf8EncodesEachUnitOnItsOwn) {
    const string_unicode<char16_t> text("\xC3\xA9\xF0\x9F\x98\x80");
    ASSERT_EQ(text.size(), 4u);
    // Each surrogate unit becomes its own three-byte sequence, D83D as ED A0 BD and DE00 as ED B8
    // 80, instead of the four-byte form of U+1F600.
    EXPECT_EQ(utf16_to_utf8(text), std::string("\xC3\xA9\xED\xA0\xBD\xED\xB8\x80", 8) + '\0');
    const string_unicode<char32_t> wide32("\xF0\x9F\x98\x80x");
    EXPECT_EQ(wide32.units, (std::vector<char32_t>{0x1F600, 'x', 0}));
}

// iconv is the independent reference for valid text.
std::u16string iconv_utf16(const std::string& utf8) {
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    // Every UTF-8 byte yields at most two bytes of UTF-16, so four per byte plus four leaves room.
    // UTF-16LE fixes the byte order, so no byte order mark is written.
    std::string in = utf8, out(utf8.size() * 4 + 4, '\0');
    char* in_ptr = in.data();
    char* out_ptr = out.data();
    size_t in_left = in.size(), out_left = out.size();
    iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    std::u16string units;
    for (const char* p = out.data(); p < out_ptr; p += 2)
        units += char16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8);
    return units;
}

TEST(StringConversions, AgreeWithIconvOnValidText) {
    const std::string samples[] = {"Kovalu", "Sirius \xCE\xB1 CMa", "\xE6\x9C\x88\xE3\x81\xA8\xE6\x98\x9F",
                                   "\xF0\x9D\x84\x9E clef"};
    for (const std::string& s : samples) {
        EXPECT_EQ(utf8_to_wide(s), iconv_utf16(s) + u'\0') << s;
        EXPECT_TRUE(is_valid_utf8(s)) << s;
    }
}

TEST(Utf8Validation, RejectsWhatAStrictConverterRejects) {
    const std::string bad[] = {"\x80",     "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                               "\xE6\x97", "\xC3\x28", "\xFE"};
    // Each string holds one fault: a lone continuation byte, an overlong NUL, an encoded
    // surrogate, 0x110000, a truncated sequence, a lead followed by ASCII, and a byte UTF-8 never
    // uses. The lenient decoder accepts the overlong and surrogate forms.
    for (const std::string& s : bad) EXPECT_FALSE(is_valid_utf8(s)) << s;
}

}  // namespace
