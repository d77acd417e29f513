/*
 * Checks the BMP writer and reader through files in a scratch directory. Images of one to four
 * channels are written, compared byte by byte with headers built here, and read back. Hand-made
 * files check 32-bit pixels and the pixel-data offset, and a stream on which writes are expected
 * to fail checks that the error comes back as a message.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/bmp_file.h"
#include "image_test_support.h"
#include "support/picture_files.h"

using namespace image_test;

namespace {

std::string u16le(unsigned v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF)};
}
std::string u32le(unsigned v) {
    return u16le(v & 0xFFFF) + u16le(v >> 16);
}

// Builds the 14-byte file header and the 40-byte information header, 54 bytes in all. The pixel
// offset is fixed at 54, and every field after the compression is left 0.
std::string bmp_headers(int width, int height, int bits, unsigned compression, unsigned file_size) {
    return "BM" + u32le(file_size) + u32le(0) + u32le(54) + u32le(40) + u32le(unsigned(width)) +
           u32le(unsigned(height)) + u16le(1) + u16le(unsigned(bits)) + u32le(compression) + u32le(0) +
           u32le(0) + u32le(0) + u32le(0) + u32le(0);
}

TEST(BmpFile, WritesTheHeadersAndPaddedBgrRowsBottomUpForEveryChannelCount) {
    scratch_dir dir;
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        image im;
        fill_pattern(im, 3, 2, channels);
        const std::string path = dir / "out.bmp";
        ASSERT_EQ(write_image_file(im, path, save_bmp), "");
        const std::string bytes = read_bytes(path);
        ASSERT_EQ(bytes.size(), 54u + 12 * 2);  // 9 bytes of pixels and 3 of padding a row
        EXPECT_EQ(bytes.substr(0, 54), bmp_headers(3, 2, 24, 0, 54 + 24));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const unsigned char* p = pixel(im, x, y);
                // Fewer than three channels count as gray, so the first byte fills all three
                // colors. With two or four channels, the last byte is left out.
                const unsigned char red = p[0], green = channels < 3 ? p[0] : p[1],
                                    blue = channels < 3 ? p[0] : p[2];
                // Row y of the image is the y-th stored row, 12 bytes each, with every pixel
                // stored as blue, green, red.
                const size_t at = 54 + size_t(y) * 12 + size_t(x) * 3;
                EXPECT_EQ(uint8_t(bytes[at]), blue);
                EXPECT_EQ(uint8_t(bytes[at + 1]), green);
                EXPECT_EQ(uint8_t(bytes[at + 2]), red);
            }
            EXPECT_EQ(bytes.substr(54 + size_t(y) * 12 + 9, 3), std::string(3, '\0'));
        }

        image back;
        ASSERT_TRUE(read_picture_file_as(back, path, read_bmp));
        ASSERT_EQ(back.channels, 3);
        ASSERT_EQ(back.width, 3);
        ASSERT_EQ(back.height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(pixel(back, x, y)[k], pixel(im, x, y)[channels < 3 ? 0 : k]);
    }
}

TEST(BmpFile, ThirtyTwoBitPixelsLoseTheirFourthByte) {
    scratch_dir dir;
    const std::string path = dir / "rgba.bmp";
    write_bytes(path, bmp_headers(2, 1, 32, 0, 62) + std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    image im;
    ASSERT_TRUE(read_picture_file_as(im, path, read_bmp));
    ASSERT_EQ(im.channels, 3);
    // Each four-byte pixel loses its last byte, and the other three turn from blue, green, red
    // into red, green, blue, so 01 02 03 becomes 03 02 01.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(im.data), 6), std::string("\x03\x02\x01\x07\x06\x05", 6));
}

TEST(BmpFile, PixelDataIsFoundThroughItsOffset) {
    scratch_dir dir;
    std::string bytes =
        bmp_headers(1, 1, 24, 0, 70) + std::string(12, '\x55') + std::string("\x0A\x0B\x0C\x00", 4);
    // Bytes 10 to 13 hold the pixel offset. At 66 the reader must pass the 12 filler bytes and
    // land on 0A 0B 0C, which come back reversed.
    bytes.replace(10, 4, u32le(66));  // a larger information header is skipped by the seek
    const std::string path = dir / "offset.bmp";
    write_bytes(path, bytes);
    image im;
    ASSERT_TRUE(read_picture_file_as(im, path, read_bmp));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(im.data), 3), "\x0C\x0B\x0A");
}

TEST(BmpFile, WriteFailuresAreReported) {
    FILE* full = open_full_device();
    ASSERT_NE(full, nullptr);
    image im;
    fill_pattern(im, 2, 2, 3);
    expect_img_err([&] { save_bmp(im, full); }, "Can't write BITMAPFILEHEADER");
    fclose(full);
}

}  // namespace
