/*
 * Tests write_jpeg and read_jpeg. Output must match a plain libjpeg compression with default
 * settings and stored rows reversed. Images of one to four channels must read back as three
 * channels within set error bounds, and a greyscale file as one channel. A failed write must throw
 * its message, and a file cut after its header must be refused before any pixels are allocated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "gfx/jpeg_file.h"
#include "image_test_support.h"
#include "support/picture_files.h"

using namespace image_test;

namespace {

// Smooth enough for JPEG to keep it close; different along x, y and the channel.
void fill_gradient(image& im, int width, int height, int channels) {
    im.resize(width, height, channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < channels; ++k)
                im.data[(int64_t(y) * width + x) * channels + k] = uint8_t(20 + x + 2 * y + 15 * k);
}

// A bare libjpeg write with the library's defaults, rows given top first.
std::string written_by_libjpeg(const image& im) {
    // jpeg_mem_dest allocates the output buffer, which is copied into the string and then freed.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(im.width);
    info.image_height = JDIMENSION(im.height);
    // Always three RGB components, so this is used with 3-channel images.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Scanline 0 takes the last stored row: for a 24-row image of width 40 that starts at byte
        // 23 * 40 * 3 = 2760, so stored rows run bottom-up.
        JSAMPROW row = im.data + (im.height - 1 - int(info.next_scanline)) * im.width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    free(buffer);
    return bytes;
}

TEST(JpegFile, WritesWhatTheLibraryWritesByDefaultWithRowsTopFirst) {
    scratch_dir dir;
    image im;
    fill_gradient(im, 40, 24, 3);
    ASSERT_EQ(write_image_file(im, dir / "out.jpg", write_jpeg), "");
    EXPECT_EQ(read_bytes(dir / "out.jpg"), written_by_libjpeg(im));
}

TEST(JpegFile, RoundTripsEveryChannelCountAsColourWithinATolerance) {
    scratch_dir dir;
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        image im;
        fill_gradient(im, 64, 48, channels);
        ASSERT_EQ(write_image_file(im, dir / "out.jpg", write_jpeg), "");
        image back;
        ASSERT_TRUE(read_picture_file_as(back, dir / "out.jpg", read_jpeg));
        ASSERT_EQ(back.width, 64);
        ASSERT_EQ(back.height, 48);
        ASSERT_EQ(back.channels, 3);
        int worst = 0;
        double total = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                for (int k = 0; k < 3; ++k) {
                    // One- and two-channel sources are compared through channel 0 for all three
                    // outputs; three- and four-channel ones channel by channel, which leaves a
                    // fourth channel unchecked.
                    const int d = std::abs(pixel(back, x, y)[k] - pixel(im, x, y)[channels < 3 ? 0 : k]);
                    worst = std::max(worst, d);
                    total += d;
                }
        EXPECT_LT(total / (64 * 48 * 3), 2.0);
        EXPECT_LT(worst, 16);
    }
}

TEST(JpegFile, GreyscaleFilesReadAsOneChannel) {
    image im;
    ASSERT_TRUE(read_picture_file_as(im, fixture("jpeg_grey_16x16.jpg"), read_jpeg));
    ASSERT_EQ(im.channels, 1);
    ASSERT_EQ(im.width, 16);
    ASSERT_EQ(im.height, 16);
    for (int64_t i = 0; i < im.byte_size; ++i) ASSERT_EQ(im.data[i], 128) << i;
}

TEST(JpegFile, WriteFailuresAreReported) {
    FILE* full = open_full_device();
    ASSERT_NE(full, nullptr);
    image im;
    fill_gradient(im, 16, 16, 3);
    expect_img_err([&] { write_jpeg(im, full); }, "error in JPEG save");
    fclose(full);
}

// A header announcing far more blocks than the file has bytes is refused before the picture is
// allocated; a large flat picture that really is that small still loads.
TEST(JpegFile, AHeaderLargerThanTheDataIsRefusedBeforeAllocating) {
    scratch_dir dir;
    image flat;
    flat.resize(1024, 1024, 3);
    // A flat mid-grey picture compresses to few bytes, yet the whole 1024 by 1024 read must
    // succeed.
    std::fill(flat.data, flat.data + flat.byte_size, 128);
    ASSERT_EQ(write_image_file(flat, dir / "flat.jpg", write_jpeg), "");
    image im;
    ASSERT_TRUE(read_picture_file_as(im, dir / "flat.jpg", read_jpeg));
    EXPECT_EQ(im.width, 1024);

    const std::string bytes = read_bytes(dir / "flat.jpg");
    const size_t scan = bytes.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // Keeps the file only up to 40 bytes past the first occurrence of the searched marker, so the
    // header stays but the data is cut.
    write_bytes(dir / "cut.jpg", bytes.substr(0, scan + 40));
    image cut;
    expect_img_err([&] { read_picture_file_as(cut, dir / "cut.jpg", read_jpeg); }, "error in JPEG load");
    // The throw comes before any pixels are allocated, leaving the data pointer null.
    EXPECT_EQ(cut.data, nullptr);
}

}  // namespace
