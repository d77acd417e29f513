/*
 * Checks the byte layout of a little-endian archive and how its values are read back. Writers
 * append to the archive's bytes and readers take from the front. One shared table fixes the exact
 * bytes each writer gives, and two tests run over it: one reads each value back and expects
 * nothing left, the other feeds every shorter prefix and expects archive_underflow. Other tests
 * cover strings cut at a zero byte, the 16-bit count limit being refused before anything is
 * written, media items taking this machine's path by display index, and copying, assigning and
 * appending bytes.
 */
#include "formats/archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "formats/display_index.h"

namespace {

using bytes = std::vector<uint8_t>;

// Runs write on a fresh archive and returns a copy of everything it wrote.
bytes written(const std::function<void(kvl_archive&)>& write) {
    kvl_archive archive;
    write(archive);
    return archive_copy_bytes(archive);
}

// One value: how it is written, the bytes it must give (little-endian layouts written out by hand;
// the float and double bytes are those of IEEE 754), and whether reading them gives it back.
struct value_case {
    const char* name;
    std::function<void(kvl_archive&)> write;
    bytes expected;
    // Reads one value and compares it with the written one. It is called on the archive that write
    // filled, or on an archive made from a shorter prefix of expected.
    std::function<bool(kvl_archive&)> reads_back;
};

// For writers that take the value by copy. T is named at each call, so the writer and reader
// pointers convert to this signature.
template <class T>
value_case value(const char* name, void (*write)(kvl_archive&, T), T (*read)(kvl_archive&), T v,
                 bytes expected) {
    return {name, [=](kvl_archive& a) { write(a, v); }, std::move(expected),
            [=](kvl_archive& a) { return read(a) == v; }};
}

// The same for writers that take a const reference; once T is named, the writer's signature picks
// this overload.
template <class T>
value_case value(const char* name, void (*write)(kvl_archive&, const T&), T (*read)(kvl_archive&), T v,
                 bytes expected) {
    return {name, [=](kvl_archive& a) { write(a, v); }, std::move(expected),
            [=](kvl_archive& a) { return read(a) == v; }};
}

// For writers that return false when a count would not fit. The write lambda expects true, so each
// case built with it must stay within the limit. W is left generic because these writers take
// their value in different ways.
template <class T, class W>
value_case counted(const char* name, W write, T (*read)(kvl_archive&), T v, bytes expected) {
    return {name, [=](kvl_archive& a) { EXPECT_TRUE(write(a, v)); }, std::move(expected),
            [=](kvl_archive& a) { return read(a) == v; }};
}

// 1.0 as an IEEE 754 double is 0x3FF0000000000000, and little-endian order puts F0 and 3F last.
const bytes DOUBLE_ONE{0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
// 1.0 as a float is 0x3F800000, with the lowest byte first.
const bytes FLOAT_ONE{0x00, 0x00, 0x80, 0x3F};

// Takes a by value, so each sum builds a new vector and layouts can be written in pieces.
bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built once and shared by both table tests. Worked layouts: 258 = 0x0102 goes out as 02 01, and
// -2 in two's complement is FE FF FF FF. A string is a 16-bit length, then its bytes with no
// terminator. A list is a 16-bit count, then each string with its own count. A quaternion puts w
// first, and a colour is four floats.
const std::vector<value_case>& value_cases() {
    static const std::vector<value_case> cases = {
        value<uint8_t>("byte", archive_write_byte, archive_read_byte, 0xAB, {0xAB}),
        {"char",
         [](kvl_archive& a) { archive_write_byte(a, 'z'); },
         {'z'},
         [](kvl_archive& a) { return archive_read_char(a) == 'z'; }},
        value<uint16_t>("u16 258", archive_write_u16, archive_read_u16, 258, {0x02, 0x01}),
        value<int32_t>("int 1", archive_write_int, archive_read_int, 1, {0x01, 0x00, 0x00, 0x00}),
        value<int32_t>("int -2", archive_write_int, archive_read_int, -2, {0xFE, 0xFF, 0xFF, 0xFF}),
        value<int64_t>("int64", archive_write_int64, archive_read_int64, 0x0102030405060708,
                       {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}),
        value<float>("float 1.0", archive_write_float, archive_read_float, 1.0f, FLOAT_ONE),
        value<double>("double 1.0", archive_write_double, archive_read_double, 1.0, DOUBLE_ONE),
        value<double>("double -2.5", archive_write_double, archive_read_double, -2.5,
                      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}),
        value<vector2<float>>("vector2<float>", archive_write_vector2f, archive_read_vector2f, {1.0f, -2.0f},
                              FLOAT_ONE + bytes{0x00, 0x00, 0x00, 0xC0}),
        value<vector2<double>>("vector2<double>", archive_write_vector2d, archive_read_vector2d, {0, 1},
                               bytes(8, 0) + DOUBLE_ONE),
        value<vector3<float>>("vector3<float>", archive_write_vector3f, archive_read_vector3f, {0, 1.0f, 0},
                              bytes(4, 0) + FLOAT_ONE + bytes(4, 0)),
        value<vector3<double>>("vector3<double>", archive_write_vector3d, archive_read_vector3d, {0, 0, 1},
                               bytes(16, 0) + DOUBLE_ONE),
        value<quaternion<double>>("identity quaternion, w first", archive_write_quaternion,
                                  archive_read_quaternion, {1, 0, 0, 0}, DOUBLE_ONE + bytes(24, 0)),
        value<RGBAf>("colour", archive_write_color, archive_read_color, {0, 1, 0, 1},
                     bytes(4, 0) + FLOAT_ONE + bytes(4, 0) + FLOAT_ONE),
        value<mode_option>("mode option", archive_write_mode_option, archive_read_mode_option,
                           {MODE_DISPMODE, 5}, {0x02, 0, 0, 0, 0x05, 0, 0, 0}),
        counted<std::string>("empty string", archive_write_string, archive_read_string, "", {0x00, 0x00}),
        counted<std::string>("string abc", archive_write_string, archive_read_string, "abc",
                             {0x03, 0x00, 'a', 'b', 'c'}),
        counted<std::vector<std::string>>("empty list", archive_string_vector, archive_read_string_list, {},
                                          {0x00, 0x00}),
        counted<std::vector<std::string>>("list a, bc", archive_string_vector, archive_read_string_list,
                                          {"a", "bc"}, {0x02, 0x00, 0x01, 0x00, 'a', 0x02, 0x00, 'b', 'c'}),
        counted<std::vector<char>>("byte vector", archive_write_char_vector, archive_read_char_vector,
                                   {'\x01', '\xFF'}, {0x02, 0x00, 0x01, 0xFF}),
        {"key and colour",
         [](kvl_archive& a) {
             // A key and colour pair is the counted key followed by four floats, here 1, 0, 0, 1.
             EXPECT_TRUE(archive_write_key_color_pair(a, {"K", {1, 0, 0, 1}}));
         },
         bytes{0x01, 0x00, 'K'} + FLOAT_ONE + bytes(8, 0) + FLOAT_ONE,
         [](kvl_archive& a) {
             const key_color_pair pair = archive_read_key_color_pair(a);
             return pair.key == "K" && pair.color == RGBAf{1, 0, 0, 1};
         }},
        {"colour list",
         [](kvl_archive& a) {
             EXPECT_TRUE(archive_write_color_list(a, {{"K", {1, 0, 0, 1}}}));
         },
         bytes{0x01, 0x00, 0x01, 0x00, 'K'} + FLOAT_ONE + bytes(8, 0) + FLOAT_ONE,
         [](kvl_archive& a) {
             // The list starts with its own 16-bit count of pairs, 1 here, which is read before
             // the pair.
             return archive_read_u16(a) == 1 && archive_read_key_color_pair(a).key == "K";
         }},
        {"raw bytes",
         [](kvl_archive& a) {
             // Raw bytes carry no count, so the reader must be told the length.
             archive_write_bytes(a, bytes{7, 8, 9}.data(), 3);
         },
         {7, 8, 9},
         [](kvl_archive& a) {
             return archive_read_bytes(a, 3) == bytes{7, 8, 9};
         }},
    };
    return cases;
}

// An empty archive after the read shows that each reader takes exactly what its writer put, no
// more and no less.
TEST(Archive, EachValueIsWrittenLittleEndianAndReadsBackLeavingNothing) {
    for (const value_case& c : value_cases()) {
        kvl_archive archive;
        c.write(archive);
        EXPECT_EQ(archive_copy_bytes(archive), c.expected) << c.name;
        EXPECT_TRUE(c.reads_back(archive)) << c.name;
        EXPECT_TRUE(archive.bytes.empty()) << c.name << ": every byte read";
    }
}

// A reader never passes the end: any shorter stretch of a value's bytes throws, and a value of
// fixed size takes nothing when it does.
TEST(Archive, AReadThatNeedsMoreBytesThanRemainThrows) {
    // Every prefix, from 0 bytes up to one byte short of the full layout, must throw, including
    // prefixes that end inside a count or inside a later part of a compound value.
    for (const value_case& c : value_cases()) {
        for (size_t length = 0; length < c.expected.size(); ++length) {
            kvl_archive archive = archive_from_bytes(c.expected.data(), length);
            EXPECT_THROW(c.reads_back(archive), archive_underflow) << c.name << ", " << length << " bytes";
        }
    }
    // A double one byte short throws and leaves all seven bytes in place.
    kvl_archive short_double = archive_from_bytes(DOUBLE_ONE.data(), 7);
    EXPECT_THROW(archive_read_double(short_double), archive_underflow);
    EXPECT_EQ(short_double.bytes.size(), 7u) << "nothing taken";
    // A count of 65535 with only two bytes behind it throws, and even the count is left unread, so
    // all four bytes copy out unchanged. Asking for 5 raw bytes when 4 remain throws too.
    const bytes huge_count{0xFF, 0xFF, 'a', 'b'};
    kvl_archive huge = archive_from_bytes(huge_count.data(), huge_count.size());
    EXPECT_THROW(archive_read_string(huge), archive_underflow);
    EXPECT_EQ(archive_copy_bytes(huge), huge_count);
    EXPECT_THROW(archive_read_bytes(huge, 5), archive_underflow);
}

// The text ends at the zero byte, but the next value starts after every counted byte.
TEST(Archive, AStringIsCutAtAZeroByteAndTheNextValueStaysInStep) {
    kvl_archive archive;
    archive_write_string(archive, std::string("a\0b", 3));
    archive_write_u16(archive, 258);
    // The count 03 00 covers a, the zero and b. Reading returns only a, yet takes all three bytes,
    // so the following 02 01 reads as 258.
    EXPECT_EQ(archive_copy_bytes(archive), (bytes{0x03, 0x00, 'a', 0x00, 'b', 0x02, 0x01}));
    EXPECT_EQ(archive_read_string(archive), "a");
    EXPECT_EQ(archive_read_u16(archive), 258);
}

// Each display machine takes its own entry of the path list, the first when the list is shorter
// (or the index is not one), and nothing from an empty list.
TEST(Archive, AReceivedMediaItemTakesThePathOfThisMachine) {
    const struct {
        std::vector<std::string> paths;
        int index;
        std::string path;
    } cases[] = {{{"a", "b", "c"}, 1, "b"},
                 {{"a", "b", "c"}, 5, "a"},
                 {{"a", "b", "c"}, 0, "a"},
                 {{"a", "b", "c"}, -1, "a"},
                 {{}, 1, ""},
                 {{}, 0, ""}};
    for (const auto& c : cases) {
        // The display index is global. Each case sets it, and it is put back to 0 at the end so
        // later tests see that value.
        set_own_display_index(c.index);
        kvl_archive archive;
        // sender.mp4 is never written. The path read back is the list entry chosen by the index.
        ASSERT_TRUE(archive_write_media_file_info(archive, {MEDIA_MOVIE, "T", "sender.mp4", c.paths}));
        const media_file_info item = archive_read_media_file_info(archive);
        EXPECT_EQ(item, (media_file_info{MEDIA_MOVIE, "T", c.path, c.paths})) << c.index;
        EXPECT_TRUE(archive.bytes.empty());
    }
    set_own_display_index(0);
}

TEST(Archive, BytesGoInByCopyAndComeOutInOrder) {
    const bytes content{1, 2, 3, 4};
    // archive_from_bytes copies the content. After one byte is read, assigning replaces whatever
    // was left.
    kvl_archive archive = archive_from_bytes(content.data(), content.size());
    EXPECT_EQ(archive_read_bytes(archive, 1), bytes{1});
    archive_assign_bytes(archive, bytes{9, 8});
    EXPECT_EQ(archive_copy_bytes(archive), (bytes{9, 8})) << "assigning drops what was there";
    // The pointer-and-length form copies just the two bytes starting at 3.
    archive_assign_bytes(archive, content.data() + 2, 2);
    EXPECT_EQ(archive_read_bytes(archive, 2), (bytes{3, 4}));
    EXPECT_TRUE(archive.bytes.empty());
}

// The path that the sending machine uses stays behind; each display machine finds its own in the list.
TEST(Archive, MediaItemCarriesItsPathListButNotTheLocalPath) {
    const media_file_info item{MEDIA_MOVIE, "Sky", "local.mp4", {"a", "bc"}};
    // The layout is one byte for the media type (02 for MEDIA_MOVIE), the counted title, then the
    // counted path list; local.mp4 does not appear.
    EXPECT_EQ(written([&](kvl_archive& a) { EXPECT_TRUE(archive_write_media_file_info(a, item)); }),
              (bytes{0x02, 0x03, 0x00, 'S', 'k', 'y', 0x02, 0x00, 0x01, 0x00, 'a', 0x02, 0x00, 'b', 'c'}));
}

// A 16-bit count cannot describe more; writing a wrapped count would misalign every reader after it.
TEST(Archive, ValuesBeyondTheSixteenBitCountsAreRefusedWhole) {
    // ARCHIVE_MAX_COUNT is the longest accepted length: a string of that length writes the count
    // FF FF, and one byte more is refused.
    const std::string longest(ARCHIVE_MAX_COUNT, 'x'), too_long(ARCHIVE_MAX_COUNT + 1, 'x');
    const struct {
        const char* name;
        std::function<bool(kvl_archive&)> write;
        bool accepted;
    } cases[] = {
        {"string of 65535", [&](kvl_archive& a) { return archive_write_string(a, longest); }, true},
        {"string of 65536", [&](kvl_archive& a) { return archive_write_string(a, too_long); }, false},
        {"list of 65536",
         [](kvl_archive& a) { return archive_string_vector(a, std::vector<std::string>(65536)); }, false},
        {"list with one long string",
         [&](kvl_archive& a) {
             // One string that is too long refuses the whole list, fine included.
             return archive_string_vector(a, {"fine", too_long});
         },
         false},
        {"byte vector of 65536",
         [](kvl_archive& a) { return archive_write_char_vector(a, std::vector<char>(65536)); }, false},
        {"media item with a long title",
         [&](kvl_archive& a) {
             return archive_write_media_file_info(a, {MEDIA_IMAGE, too_long, "", {}});
         },
         false},
        {"media item with a long path",
         [&](kvl_archive& a) {
             return archive_write_media_file_info(a, {MEDIA_IMAGE, "t", "", {too_long}});
         },
         false},
    };
    for (const auto& c : cases) {
        kvl_archive archive;
        // The marker byte written first shows that a refused write adds nothing after it, not even
        // a count, and that an accepted one adds exactly 2 + 65535 bytes.
        archive_write_byte(archive, 0x7E);
        EXPECT_EQ(c.write(archive), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(archive.bytes.size(), 1 + 2 + longest.size()) << c.name;
            EXPECT_EQ(archive.bytes[1], 0xFF) << c.name;
            EXPECT_EQ(archive.bytes[2], 0xFF) << c.name;
        } else {
            EXPECT_EQ(archive_copy_bytes(archive), bytes{0x7E}) << c.name << ": nothing of it written";
        }
    }
}

TEST(Archive, AppendingAndCopyingLeaveTheSourceWhole) {
    kvl_archive source, destination;
    archive_write_u16(source, 0x0201);
    archive_write_byte(destination, 0xFF);
    // Append copies the source's bytes onto the end of the destination, and the source keeps them.
    archive_append(destination, source);
    EXPECT_EQ(archive_copy_bytes(destination), (bytes{0xFF, 0x01, 0x02}));
    EXPECT_EQ(archive_copy_bytes(source), (bytes{0x01, 0x02}));
    EXPECT_EQ(archive_copy_bytes(source), (bytes{0x01, 0x02})) << "copying reads nothing away";
    archive_clear(source);
    EXPECT_TRUE(source.bytes.empty());
}

}  // namespace
