/*
 * Tests of dib_bitmap. Construction and create set the row stride and header sizes, with each row
 * padded to a multiple of four bytes. set_pixel writes in BGR order and ignores points outside the
 * bitmap. save_bmp writes files that read_bmp and the picture reader both read back. 8-bit bitmaps
 * carry a colour table, and read_bmp refuses a set of fixture files while leaving the bitmap's
 * buffer and pixels as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/bmp_file.h"
#include "gfx/dib_bitmap.h"
#include "image_test_support.h"
#include "support/picture_files.h"

using namespace image_test;

namespace {

TEST(DibBitmap, CreateSetsStrideAndSizeAndKeepsPixelsOfTheSameShape) {
    // Three pixels of three bytes make 9 bytes, padded to a stride of 12, so size_image is 12 * 2
    // = 24.
    dib_bitmap bitmap(3, 2, 24);
    EXPECT_EQ(bitmap.stride, 12);
    EXPECT_EQ(bitmap.header.size_image, 24u);
    EXPECT_EQ(bitmap.header.size, 40u);
    ASSERT_NE(bitmap.bits, nullptr);
    const unsigned char* first = bitmap.bits.get();
    bitmap.set_pixel(2, 1, 10, 20, 30);
    // Recreating with the same shape keeps the same buffer and its bytes: pixel (2, 1) starts at
    // 12 + 2 * 3, and its first byte is the blue 30.
    bitmap.create(3, 2, 24);
    EXPECT_EQ(bitmap.bits.get(), first);
    EXPECT_EQ(bitmap.bits[12 + 6], 30);

    dib_bitmap none;
    // A zero width gives stride 0 and no buffer, and so does an unsupported depth of 7 bits per
    // pixel.
    none.create(0, 10, 24);
    EXPECT_EQ(none.stride, 0);
    EXPECT_EQ(none.bits, nullptr);
    none.create(4, 4, 7);
    EXPECT_EQ(none.bits, nullptr);
}

TEST(DibBitmap, SetPixelWritesBgrAndIgnoresPixelsOutside) {
    dib_bitmap bitmap(2, 2, 24);
    bitmap.set_pixel(1, 1, 1, 2, 3);
    // Each point lies one step past one edge of the 2 by 2 bitmap.
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}}) bitmap.set_pixel(x, y, 9, 9, 9);
    // Pixel (1, 1) starts at 8 + 3 = 11. Bytes 6, 7, 14 and 15 are row padding.
    std::vector<int> bytes(bitmap.bits.get(), bitmap.bits.get() + 16);
    EXPECT_EQ(bytes, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 1, 0, 0}));  // stride 8
}

TEST(DibBitmap, WritesBmpFilesThatReadBack) {
    scratch_dir dir;
    dib_bitmap bitmap(3, 2, 24);
    bitmap.set_pixel(0, 0, 200, 100, 50);
    bitmap.set_pixel(2, 1, 1, 2, 3);
    ASSERT_TRUE(bitmap.save_bmp(dir / "dib.bmp"));
    const std::string bytes = read_bytes(dir / "dib.bmp");
    // A 54-byte header is followed by the 24 pixel bytes, so the file is 78 bytes and its pixel
    // data starts at offset 54.
    ASSERT_EQ(bytes.size(), 54u + 24);
    EXPECT_EQ(uint8_t(bytes[2]), 78);  // file size
    EXPECT_EQ(uint8_t(bytes[10]), 54);

    image im;
    ASSERT_TRUE(read_picture_file_as(im, dir / "dib.bmp", read_bmp));
    // The picture reader returns the channels in the same order that set_pixel took them.
    EXPECT_EQ(std::vector<int>(pixel(im, 0, 0), pixel(im, 0, 0) + 3), (std::vector<int>{200, 100, 50}));
    EXPECT_EQ(std::vector<int>(pixel(im, 2, 1), pixel(im, 2, 1) + 3), (std::vector<int>{1, 2, 3}));

    dib_bitmap back;
    std::string why;
    const unique_file file(open_named_file(dir / "dib.bmp", PICTURE_FILE, why));
    ASSERT_TRUE(file) << why;
    // read_bmp reads from an open file handle and must rebuild the same stride and identical pixel
    // bytes.
    ASSERT_TRUE(back.read_bmp(file.get()));
    EXPECT_EQ(back.stride, 12);
    EXPECT_EQ(0, memcmp(back.bits.get(), bitmap.bits.get(), 24));
}

TEST(DibBitmap, EightBitBitmapsCarryAGreyColourTable) {
    scratch_dir dir;
    // Five one-byte pixels are padded to 8, and the 256 four-byte table entries after the header
    // make 54 + 1024 = 1078.
    dib_bitmap bitmap(5, 1, 8);
    EXPECT_EQ(bitmap.stride, 8);
    ASSERT_TRUE(bitmap.save_bmp(dir / "grey.bmp"));
    const std::string bytes = read_bytes(dir / "grey.bmp");
    ASSERT_EQ(bytes.size(), 1078u + 8);
    EXPECT_EQ(bytes.substr(2, 4), std::string("\x3E\x04\x00\x00", 4));   // 1078 + 8
    EXPECT_EQ(bytes.substr(10, 4), std::string("\x36\x04\x00\x00", 4));  // pixel data at 1078
    // Table entry 200 is checked to hold 200 in each of its three colour bytes and 0 in the
    // fourth.
    EXPECT_EQ(bytes.substr(54 + 4 * 200, 4), std::string("\xC8\xC8\xC8\x00", 4));
}

TEST(DibBitmap, ReadsOnlyUncompressed24BitFilesOfPositiveSize) {
    const char* refused_untouched[] = {"bmp_bitfields.bmp",       "bmp_8bit.bmp",    "bmp_top_down.bmp",
                                       "bmp_negative_width.bmp",  "bmp_huge.bmp",    "bmp_header_cut.bmp",
                                       "bmp_offset_past_end.bmp", "bmp_rows_cut.bmp"};
    for (const char* name : refused_untouched) {
        SCOPED_TRACE(name);
        dib_bitmap bitmap(2, 2, 24);
        // Pixel (1, 1) has its blue byte 9 at stride + 3. That byte is checked after every refused
        // read.
        bitmap.set_pixel(1, 1, 7, 8, 9);
        const unsigned char* before = bitmap.bits.get();
        std::string why;
        const unique_file file(open_named_file(fixture(name), PICTURE_FILE, why));
        ASSERT_TRUE(file) << why;
        EXPECT_FALSE(bitmap.read_bmp(file.get()));
        // Keeping the same pointer and the same pixel byte shows that a refused read changed
        // nothing.
        EXPECT_EQ(bitmap.bits.get(), before);
        EXPECT_EQ(bitmap.bits[bitmap.stride + 3], 9);
    }
}

}  // namespace
