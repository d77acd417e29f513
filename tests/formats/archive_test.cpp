#include "formats/archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

bytes written(const std::function<void(kvl_archive&)>& write) {
    kvl_archive archive;
    write(archive);
    return archive_copy_bytes(archive);
}

// Little-endian layouts written out by hand; the float and double bytes are those of IEEE 754.
TEST(Archive, ValuesAreWrittenLittleEndianWithoutPadding) {
    const struct {
        const char* name;
        std::function<void(kvl_archive&)> write;
        bytes expected;
    } cases[] = {
        {"byte", [](kvl_archive& a) { archive_write_byte(a, 0xAB); }, {0xAB}},
        {"u16 258", [](kvl_archive& a) { archive_write_u16(a, 258); }, {0x02, 0x01}},
        {"int 1", [](kvl_archive& a) { archive_write_int(a, 1); }, {0x01, 0x00, 0x00, 0x00}},
        {"int -2", [](kvl_archive& a) { archive_write_int(a, -2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"int64",
         [](kvl_archive& a) { archive_write_int64(a, 0x0102030405060708); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {"float 1.0", [](kvl_archive& a) { archive_write_float(a, 1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"double 1.0",
         [](kvl_archive& a) { archive_write_double(a, 1.0); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
        {"double -2.5",
         [](kvl_archive& a) { archive_write_double(a, -2.5); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}},
        {"vector2<float>",
         [](kvl_archive& a) {
             archive_write_vector2f(a, {1.0f, -2.0f});
         },
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0}},
        {"vector3<float>",
         [](kvl_archive& a) {
             archive_write_vector3f(a, {0, 1.0f, 0});
         },
         {0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0}},
        {"quaternion, w first",
         [](kvl_archive& a) {
             archive_write_quaternion(a, {1, 0, 0, 0});
         },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0}},
        {"mode option",
         [](kvl_archive& a) {
             archive_write_mode_option(a, {MODE_DISPMODE, 5});
         },
         {0x02, 0, 0, 0, 0x05, 0, 0, 0}},
        {"empty string", [](kvl_archive& a) { archive_write_string(a, ""); }, {0x00, 0x00}},
        {"string abc", [](kvl_archive& a) { archive_write_string(a, "abc"); }, {0x03, 0x00, 'a', 'b', 'c'}},
        {"string with a zero byte",
         [](kvl_archive& a) { archive_write_string(a, std::string("a\0b", 3)); },
         {0x03, 0x00, 'a', 0x00, 'b'}},
        {"empty list", [](kvl_archive& a) { archive_string_vector(a, {}); }, {0x00, 0x00}},
        {"list a, bc",
         [](kvl_archive& a) {
             archive_string_vector(a, {"a", "bc"});
         },
         {0x02, 0x00, 0x01, 0x00, 'a', 0x02, 0x00, 'b', 'c'}},
        {"byte vector",
         [](kvl_archive& a) {
             archive_write_char_vector(a, {'\x01', '\xFF'});
         },
         {0x02, 0x00, 0x01, 0xFF}},
    };
    for (const auto& c : cases) EXPECT_EQ(written(c.write), c.expected) << c.name;
}

// The path that the sending machine uses stays behind; each display machine finds its own in the list.
TEST(Archive, MediaItemCarriesItsPathListButNotTheLocalPath) {
    const media_file_info item{MEDIA_MOVIE, "Sky", "local.mp4", {"a", "bc"}};
    EXPECT_EQ(written([&](kvl_archive& a) { EXPECT_TRUE(archive_write_media_file_info(a, item)); }),
              (bytes{0x02, 0x03, 0x00, 'S', 'k', 'y', 0x02, 0x00, 0x01, 0x00, 'a', 0x02, 0x00, 'b', 'c'}));
}

// A 16-bit count cannot describe more; writing a wrapped count would misalign every reader after it.
TEST(Archive, ValuesBeyondTheSixteenBitCountsAreRefusedWhole) {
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
    archive_append(destination, source);
    EXPECT_EQ(archive_copy_bytes(destination), (bytes{0xFF, 0x01, 0x02}));
    EXPECT_EQ(archive_copy_bytes(source), (bytes{0x01, 0x02}));
    EXPECT_EQ(archive_copy_bytes(source), (bytes{0x01, 0x02})) << "copying reads nothing away";
    archive_clear(source);
    EXPECT_TRUE(source.bytes.empty());
}

}  // namespace
