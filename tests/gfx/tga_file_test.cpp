/*
 * Round-trips images through the TGA writer and reader, and feeds the reader hand-built files.
 * tga_header builds the 18-byte header that each test compares against or puts in front of its
 * pixel bytes. Files live in a scratch directory and pass through the write_image_file and
 * read_picture_file_as helpers. The tests cover the written layout, the pixel depths and
 * run-length packets the reader accepts, the header kinds it refuses, and the size limits.
 */
#include <gtest/gtest.h>

#include "gfx/tga_file.h"
#include "image_test_support.h"
#include "support/picture_files.h"

using namespace image_test;

namespace {

// Fills only the id length, colour map, type and size fields. Each 16-bit value is stored low byte
// first, so width 3 puts 3 at offset 12 and 0 at offset 13. Every field left unset, such as the
// origin and the descriptor, stays zero.
std::string tga_header(int id_length, int colour_map_type, int type, int map_length, int map_bits, int width,
                       int height, int bits) {
    std::string h(18, '\0');
    h[0] = char(id_length);
    h[1] = char(colour_map_type);
    h[2] = char(type);
    h[5] = char(map_length & 0xFF);
    h[6] = char(map_length >> 8);
    h[7] = char(map_bits);
    h[12] = char(width & 0xFF);
    h[13] = char(width >> 8);
    h[14] = char(height & 0xFF);
    h[15] = char(height >> 8);
    h[16] = char(bits);
    return h;
}

// Views the decoded buffer as a string, so a whole image can be compared with its expected bytes
// in one check.
std::string rgb_of(const image& im) {
    return std::string(reinterpret_cast<char*>(im.data), size_t(im.byte_size));
}

TEST(TgaFile, WritesAType2HeaderAndBgrPixelsInBufferOrderForEveryChannelCount) {
    scratch_dir dir;
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        image im;
        fill_pattern(im, 3, 2, channels);
        const std::string path = dir / "out.tga";
        ASSERT_EQ(write_image_file(im, path, write_tga), "");
        const std::string bytes = read_bytes(path);
        // Every channel count is written as 24-bit pixels: 18 header bytes plus 3 bytes for each
        // of the 3 × 2 pixels, 36 bytes in all.
        ASSERT_EQ(bytes.size(), 18u + 3 * 2 * 3);
        EXPECT_EQ(bytes.substr(0, 18), tga_header(0, 0, 2, 0, 0, 3, 2, 24));
        for (int i = 0; i < 6; ++i) {
            const unsigned char* p = im.data + i * channels;
            // One- and two-channel pixels copy their first byte into all three colours, and a
            // fourth channel is dropped. The file stores the colours as blue, green, red.
            const unsigned char rgb[3] = {p[0], channels < 3 ? p[0] : p[1], channels < 3 ? p[0] : p[2]};
            EXPECT_EQ(uint8_t(bytes[18 + 3 * i]), rgb[2]);
            EXPECT_EQ(uint8_t(bytes[18 + 3 * i + 1]), rgb[1]);
            EXPECT_EQ(uint8_t(bytes[18 + 3 * i + 2]), rgb[0]);
        }
        image back;
        ASSERT_TRUE(read_picture_file_as(back, path, read_tga));
        // Reading back gives three channels for every source count, so each byte is compared with
        // the source channel it was taken from.
        ASSERT_EQ(back.channels, 3);
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(back.data[3 * i + k], im.data[i * channels + (channels < 3 ? 0 : k)]);
    }
}

// In the 16-bit case, 0x7FFF holds 31 in each five-bit field, which reads as 31 << 3 = 0xF8, and
// 0x001F has only blue set. Packet byte 0x83 is a run of 3 + 1 = 4 pixels, 0x01 is a raw packet of
// two pixels and 0x80 a run of one. The last case skips a 3-byte id and two 24-bit map entries, 6
// bytes in all.
TEST(TgaFile, ReadsPixelDepthsPacketsAndSkipsIdAndColourMap) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string rgb;
    } cases[] = {
        {"16-bit pixels, five bits a colour",
         tga_header(0, 0, 2, 0, 0, 2, 1, 16) + std::string("\xFF\x7F\x1F\x00", 4),
         std::string("\xF8\xF8\xF8\x00\x00\xF8", 6)},
        {"32-bit pixels lose alpha", tga_header(0, 0, 2, 0, 0, 1, 1, 32) + "\x01\x02\x03\x04",
         "\x03\x02\x01"},
        {"a run packet stores its pixel four times",
         tga_header(0, 0, 10, 0, 0, 2, 2, 24) + "\x83\x01\x02\x03",
         "\x03\x02\x01\x03\x02\x01\x03\x02\x01\x03\x02\x01"},
        {"raw and run packets mixed",
         tga_header(0, 0, 10, 0, 0, 3, 1, 24) + "\x01\x01\x02\x03\x04\x05\x06\x80\x07\x08\x09",
         "\x03\x02\x01\x06\x05\x04\x09\x08\x07"},
        {"image id and colour map skipped",
         tga_header(3, 1, 2, 2, 24, 1, 1, 24) + "abc" + std::string(6, '\x77') + "\x01\x02\x03",
         "\x03\x02\x01"},
    };
    scratch_dir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(dir / "in.tga", c.bytes);
        image im;
        ASSERT_TRUE(read_picture_file_as(im, dir / "in.tga", read_tga));
        EXPECT_EQ(im.channels, 3);
        EXPECT_EQ(rgb_of(im), c.rgb);
    }
}

TEST(TgaFile, OtherKindsOfHeaderAreRefusedWithoutTouchingTheImage) {
    struct Case {
        const char* what;
        std::string header;
    } cases[] = {
        {"colour mapped", tga_header(0, 1, 1, 2, 24, 1, 1, 8)},
        {"greyscale", tga_header(0, 0, 3, 0, 0, 1, 1, 8)},
        {"8-bit true colour", tga_header(0, 0, 2, 0, 0, 1, 1, 8)},
        {"colour map type 2", tga_header(0, 2, 2, 0, 0, 1, 1, 24)},
    };
    scratch_dir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Eight filler bytes follow the header, so each refusal comes from the header and not from
        // a file that ends too soon.
        write_bytes(dir / "in.tga", c.header + std::string(8, '\x10'));
        image im;
        fill_pattern(im, 2, 2, 4);
        const unsigned char* before = im.data;
        EXPECT_FALSE(read_picture_file_as(im, dir / "in.tga", read_tga));
        // A refused file leaves the image's buffer pointer, channel count and contents as they
        // were.
        EXPECT_EQ(im.data, before);
        EXPECT_EQ(im.channels, 4);
        EXPECT_EQ(im.data[5], pattern(1, 0, 1));
    }
}

TEST(TgaFile, AnEmptyImageIsReadAndSidesBeyondTheFormatAreNotWritten) {
    scratch_dir dir;
    // Width zero with height five: the read succeeds and leaves the image with no pixel buffer.
    write_bytes(dir / "empty.tga", tga_header(0, 0, 2, 0, 0, 0, 5, 24));
    image im;
    EXPECT_TRUE(read_picture_file_as(im, dir / "empty.tga", read_tga));
    EXPECT_EQ(im.data, nullptr);

    image wide;
    // 70000 is more than the 65535 a 16-bit width field can hold, so write_tga throws img_err.
    // /dev/null takes any bytes written before the throw.
    wide.resize(70000, 1, 3);
    FILE* sink = fopen("/dev/null", "wb");
    ASSERT_NE(sink, nullptr);
    EXPECT_THROW(write_tga(wide, sink), img_err);
    fclose(sink);
}

}  // namespace
