/*
 * Checks the PNG reader and writer against libpng itself. Files written directly through libpng,
 * in several colour types, depths, interlacing, transparency and gamma settings, are read back
 * through read_png and compared sample by sample. Files saved by save_image_file are inspected
 * byte by byte, run through pngfix, decoded with libpng's simplified reader and read back. Loaded
 * images hold rows bottom first, so every comparison flips the row order.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/image_files.h"
#include "gfx/png_file.h"
#include "image_test_support.h"
#include "support/picture_files.h"

using namespace image_test;

namespace {

// A PNG as libpng itself writes it: rows top first, samples packed as in the file.
struct png_source {
    // Fields are in the order the brace-initialised cases below list them; rows must hold height
    // rows of packed bytes matching bit_depth and colour_type.
    int width = 1, height = 1, bit_depth = 8, colour_type = PNG_COLOR_TYPE_GRAY;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_color> palette;
    std::vector<png_byte> palette_alpha;
    // A negative transparent_grey writes no grey tRNS chunk, and a non-positive gamma writes no
    // gAMA chunk.
    int transparent_grey = -1;
    double gamma = 0;
};

void write_with_libpng(const std::string& path, const png_source& s) {
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // The header goes in first because PLTE, tRNS and gAMA are attached to the same info, and
    // png_write_info emits them all before any pixel row.
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bit_depth, s.colour_type,
                 s.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    // Palette alpha gives one alpha per palette index in order, so {128, 255} makes index 0 half
    // transparent and index 1 opaque.
    if (!s.palette_alpha.empty())
        png_set_tRNS(png, info, s.palette_alpha.data(), int(s.palette_alpha.size()), nullptr);
    if (s.transparent_grey >= 0) {
        png_color_16 colour{};
        colour.gray = png_uint_16(s.transparent_grey);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    if (s.gamma > 0) png_set_gAMA(png, info, s.gamma);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& row : s.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

std::vector<int> samples(const image& im) {
    // Widens each byte to int so a mismatch prints as numbers rather than characters.
    return std::vector<int>(im.data, im.data + im.byte_size);
}

TEST(PngFile, LibraryWrittenVariantsReadWithTheirTransformations) {
    struct Case {
        const char* what;
        png_source source;
        int channels;
        std::vector<int> samples;  // bottom row first
    } cases[] = {
        {"palette",
         {2, 1, 8, PNG_COLOR_TYPE_PALETTE, 0, {{1, 0}}, {{10, 20, 30}, {40, 50, 60}}, {}, -1, 0},
         3,
         {40, 50, 60, 10, 20, 30}},
        {"palette with transparency",
         {2, 1, 8, PNG_COLOR_TYPE_PALETTE, 0, {{1, 0}}, {{10, 20, 30}, {40, 50, 60}}, {128, 255}, -1, 0},
         4,
         {40, 50, 60, 255, 10, 20, 30, 128}},
        {"grey with transparency",
         {2, 1, 8, PNG_COLOR_TYPE_GRAY, 0, {{5, 9}}, {}, {}, 5, 0},
         2,
         {5, 0, 9, 255}},
        {"16-bit RGB keeps the high bytes",
         {1, 1, 16, PNG_COLOR_TYPE_RGB, 0, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}, {}, {}, -1, 0},
         3,
         {0x12, 0x56, 0x9A}},
        {"1-bit grey, one byte a pixel, unscaled",
         {8, 1, 1, PNG_COLOR_TYPE_GRAY, 0, {{0xB0}}, {}, {}, -1, 0},
         1,
         {1, 0, 1, 1, 0, 0, 0, 0}},
        {"grey and alpha", {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, 0, {{7, 200}}, {}, {}, -1, 0}, 2, {7, 200}},
        {"rows come bottom-up",
         {1, 3, 8, PNG_COLOR_TYPE_GRAY, 0, {{10}, {20}, {30}}, {}, {}, -1, 0},
         1,
         {30, 20, 10}},
        {"interlaced",
         {3,
          3,
          8,
          PNG_COLOR_TYPE_GRAY,
          PNG_INTERLACE_ADAM7,
          {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
          {},
          {},
          -1,
          0},
         1,
         {7, 8, 9, 4, 5, 6, 1, 2, 3}},
        {"linear file gamma is corrected for a 2.2 screen",
         {1, 1, 8, PNG_COLOR_TYPE_GRAY, 0, {{128}}, {}, {}, -1, 1.0},
         1,
         {186}},
    };
    scratch_dir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_with_libpng(dir / "in.png", c.source);
        image im;
        ASSERT_TRUE(read_picture_file_as(im, dir / "in.png", read_png));
        EXPECT_EQ(im.width, c.source.width);
        EXPECT_EQ(im.height, c.source.height);
        // A palette with tRNS and a grey image with a transparent level each gain an alpha
        // channel, so 3 channels become 4 and 1 becomes 2.
        EXPECT_EQ(im.channels, c.channels);
        // Worked examples: the 1-bit row 0xB0 is bits 1011 0000, one byte per pixel valued 0 or 1;
        // 16-bit RGB keeps 0x12, 0x56 and 0x9A of 0x1234, 0x5678 and 0x9ABC; linear gamma turns
        // 128 into 255 × (128/255)^(1/2.2) ≈ 186.4, stored as 186.
        EXPECT_EQ(samples(im), c.samples);
    }
}

// What libpng's own simplified reader makes of one of our files, top row first.
std::vector<png_byte> decode_with_libpng(const std::string& path, png_uint_32 format, png_image& header) {
    // The simplified API needs the struct cleared and its version set before begin; a failed begin
    // returns an empty vector, which the caller's size check then reports.
    header = {};
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.c_str())) return {};
    // Setting format between begin and PNG_IMAGE_SIZE makes libpng convert to that channel layout
    // and sizes the buffer for it.
    header.format = format;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(header));
    // Row stride 0 means packed rows, top row first.
    png_image_finish_read(&header, nullptr, pixels.data(), 0, nullptr);
    return pixels;
}

TEST(PngFile, WrittenFilesKeepEveryChannelCountTopRowFirstAndPassPngfix) {
    const int colour_types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                PNG_COLOR_TYPE_RGB_ALPHA};
    const png_uint_32 formats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
    scratch_dir dir;
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        image im;
        fill_pattern(im, 5, 3, channels);
        const std::string path = dir / "out.png";
        ASSERT_EQ(save_image_file(im, path), "");

        const std::string bytes = read_bytes(path);
        // After the 8-byte signature, the IHDR length and type and the 4-byte width and height,
        // offset 24 holds the bit depth and offset 25 the colour type.
        EXPECT_EQ(bytes[24], 8);  // IHDR bit depth
        EXPECT_EQ(bytes[25], colour_types[channels - 1]);
        // The four bytes after the chunk type are the gAMA data.
        const size_t gama = bytes.find("gAMA");
        ASSERT_NE(gama, std::string::npos);
        EXPECT_EQ(bytes.substr(gama + 4, 4), std::string("\x00\x00\xB1\x8F", 4));  // 45455
        // Runs pngfix through the shell, so it must be on the path; a nonzero status fails the
        // case.
        EXPECT_EQ(std::system(("pngfix -q -q " + path).c_str()), 0);

        png_image header;
        const std::vector<png_byte> top_first = decode_with_libpng(path, formats[channels - 1], header);
        ASSERT_EQ(top_first.size(), size_t(im.byte_size));
        // The image holds rows bottom first, so file row r of the three is compared with image row
        // 2 - r.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(
                0, memcmp(&top_first[size_t(r) * 5 * channels], pixel(im, 0, 2 - r), size_t(5 * channels)));

        image back;
        ASSERT_TRUE(read_picture_file_as(back, path, read_png));
        EXPECT_EQ(back.channels, channels);
        EXPECT_EQ(samples(back), samples(im));
    }
}

TEST(PngFile, AnImageWithoutPixelsIsNotWritten) {
    scratch_dir dir;
    image empty;
    // A nonempty return is the error message, and no file may be left behind.
    EXPECT_NE(save_image_file(empty, dir / "empty.png"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));

    FILE* sink = fopen("/dev/null", "wb");
    ASSERT_NE(sink, nullptr);
    // write_png itself refuses the empty image through its colour type check, even with a writable
    // stream.
    expect_img_err([&] { write_png(empty, sink); }, "PNG save: error in color type");
    fclose(sink);
}

// A header announcing more rows than the compressed data could inflate to is refused before the
// picture is allocated; a flat picture compressed about as far as deflate goes still loads.
TEST(PngFile, AHeaderLargerThanTheDataIsRefusedBeforeAllocating) {
    scratch_dir dir;
    png_source flat;
    flat.width = flat.height = 2000;
    flat.rows.assign(2000, std::vector<png_byte>(2000, 0));
    write_with_libpng(dir / "flat.png", flat);
    image im;
    ASSERT_TRUE(read_picture_file_as(im, dir / "flat.png", read_png));
    EXPECT_EQ(im.width, 2000);

    // Keeping the first 200 bytes leaves a header claiming 2000 rows with almost no compressed
    // data after it.
    write_bytes(dir / "cut.png", read_bytes(dir / "flat.png").substr(0, 200));
    image cut;
    expect_img_err([&] { read_picture_file_as(cut, dir / "cut.png", read_png); }, "error in PNG load");
    // A null data pointer shows the load failed before the pixel buffer was allocated.
    EXPECT_EQ(cut.data, nullptr);
}

}  // namespace
