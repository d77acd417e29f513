/*
 * Tests how save_image_file picks a writer from the last extension, ignoring case, and refuses
 * other names. It also checks non-ASCII paths and pixel-less images. Damaged fixtures must either
 * return false or throw img_err with an exact message. Truncated and bit-flipped copies of freshly
 * written files and writes to a full device are checked too. try_load_image turns each load into
 * an outcome, so refusals, errors and successes can be told apart.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/image_stream.h"
#include "gfx/png_file.h"
#include "gfx/tga_file.h"
#include "image_test_support.h"
#include "support/picture_files.h"

using namespace image_test;

namespace {

TEST(ImageFiles, TheExtensionChoosesTheFormatWithoutRegardToCase) {
    struct Case {
        const char* name;
        std::string magic;  // empty: nothing is written
    } cases[] = {
        {"photo.jpg", "\xFF\xD8"}, {"photo.JPG", "\xFF\xD8"},
        {"photo.Jpg", "\xFF\xD8"}, {"archive.tar.png", "\x89PNG"},
        {"picture.BMP", "BM"},     {"picture.tga", std::string("\0\0\x02", 3)},
        {"photo.jpeg", ""},        {"no_extension", ""},
        {"folder.png/file", ""},   {"photo.jpg.txt", ""},
    };
    scratch_dir dir;
    // Creating folder.png as a directory means folder.png/file is refused for its name, not for a
    // missing parent.
    std::filesystem::create_directories(dir / "folder.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image im;
        fill_pattern(im, 4, 2, 3);
        const std::string path = dir / c.name;
        // An empty string means success, so only recognised extensions may give one; only the last
        // extension counts, case is ignored, and .jpeg is not recognised.
        EXPECT_EQ(save_image_file(im, path).empty(), !c.magic.empty());
        if (c.magic.empty()) {
            EXPECT_FALSE(std::filesystem::exists(path));
            fill_pattern(im, 1, 1, 2);
            const unsigned char* before = im.data;
            // The refused file carries PNG's signature, so the refusal comes from the name; the
            // image keeps its buffer and its channel count of 2.
            write_bytes(path, "\x89PNG");
            EXPECT_EQ(try_load_image(im, path), outcome::refused);
            EXPECT_EQ(im.data, before);
            EXPECT_EQ(im.channels, 2);
            continue;
        }
        // The file must begin with the bytes listed for the format the extension chose.
        EXPECT_EQ(read_bytes(path).substr(0, c.magic.size()), c.magic);
        image back;
        open_failure failure;
        ASSERT_TRUE(load_image(back, path, failure)) << failure.why;
        EXPECT_EQ(back.width, 4);
        EXPECT_EQ(back.height, 2);
    }
}

TEST(ImageFiles, NamesBeyondAsciiNameTheSameFiles) {
    scratch_dir dir;
    // The name holds UTF-8 bytes beyond ASCII; u8path checks that the file exists under that same
    // name.
    const std::string path = dir / "bild_\xC3\xA4_\xF0\x9F\x98\x80.png";
    image im;
    fill_pattern(im, 3, 3, 4);
    ASSERT_EQ(save_image_file(im, path), "");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(path)));
    image back;
    ASSERT_TRUE(read_picture_file(back, path));
    EXPECT_EQ(back.byte_size, im.byte_size);
    EXPECT_FALSE(read_picture_file(back, dir / "missing.png"));
}

TEST(ImageFiles, AnImageWithoutPixelsIsNeverSaved) {
    scratch_dir dir;
    for (const char* name : {"e.bmp", "e.jpg", "e.png", "e.tga"}) {
        image empty;
        // A default image has no pixels; each writer reports a message and leaves no file.
        EXPECT_NE(save_image_file(empty, dir / name), "") << name;
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    }
}

TEST(ImageFiles, DamagedAndHostileFilesGiveFalseOrImgErr) {
    struct Case {
        const char* file;
        const char* message;  // null: the load returns false
    } cases[] = {
        {"bmp_header_cut.bmp", "Can't open BITMAPINFOHEADER"},
        {"bmp_rows_cut.bmp", "error in BMP load"},
        {"bmp_top_down.bmp", "This BMP size is not supported"},
        {"bmp_negative_width.bmp", "This BMP size is not supported"},
        {"bmp_zero_height.bmp", "This BMP size is not supported"},
        {"bmp_huge.bmp", "This BMP size is not supported"},
        {"bmp_wide_row.bmp", "This BMP size is not supported"},
        {"bmp_offset_past_end.bmp", "error in BMP load"},
        {"bmp_bitfields.bmp", "This BMP is not RGB format"},
        {"bmp_8bit.bmp", "This BMP is not 24- or 32-bit"},
        {"tga_run_past_end.tga", "error in TGA load"},
        {"tga_raw_packet_past_end.tga", "error in TGA load"},
        {"tga_run_cut.tga", "error in TGA load"},
        {"tga_packets_stop.tga", "error in TGA load"},
        {"tga_rows_cut.tga", "error in TGA load"},
        {"tga_large_short_data.tga", "error in TGA load"},
        {"tga_negative_size.tga", nullptr},
        {"tga_huge.tga", nullptr},
        {"tga_header_cut.tga", nullptr},
        {"png_signature_only.png", "error in PNG load"},
        {"png_not_png.png", "This is not a PNG file"},
        {"png_cut_in_data.png", "error in PNG load"},
        {"png_bad_header_crc.png", "error in PNG load"},
        {"png_huge.png", "error in PNG load"},
        {"png_bad_deflate.png", "error in PNG load"},
        {"png_rows_missing.png", "error in PNG load"},
        {"png_bad_colour_type.png", "error in PNG load"},
        {"png_zero_width.png", "error in PNG load"},
        {"jpeg_cut_after_scan_header.jpg", "error in JPEG load"},
        {"jpeg_huge.jpg", "error in JPEG load"},
        {"jpeg_zero_width.jpg", "error in JPEG load"},
        {"jpeg_scan_of_unknown_component.jpg", "error in JPEG load"},
        {"jpeg_garbage_after_start.jpg", "error in JPEG load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        image im;
        try {
            open_failure failure;
            EXPECT_FALSE(load_image(im, fixture(c.file), failure));
            // Reached only when the load returned false without throwing, which only the rows with
            // a null message allow.
            EXPECT_EQ(c.message, nullptr) << "returned false instead of throwing";
        } catch (const img_err& e) {
            ASSERT_NE(c.message, nullptr) << e.message;
            EXPECT_STREQ(e.message, c.message);
        }
        // Whichever way the load ends, the image must be left consistent.
        EXPECT_TRUE(image_is_consistent(im));
    }
}

// Every cut short of the pixel data fails; every single flipped bit ends in a clear result.
TEST(ImageFiles, TruncatedAndBitFlippedCopiesOfWrittenFilesNeverCrash) {
    struct Case {
        const char* name;
        size_t trailer;  // bytes after the pixel data that a reader may do without
    } cases[] = {{"w.bmp", 0}, {"w.tga", 0}, {"w.png", 12}, {"w.jpg", 2}};
    scratch_dir dir;
    image source;
    fill_pattern(source, 21, 13, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(save_image_file(source, dir / c.name), "");
        const std::string good = read_bytes(dir / c.name);
        const std::string path = dir / (std::string("damaged_") + c.name);
        // Cuts step by 1 + cut / 16, so every cut below 16 is tried and the step then grows (cut
        // 100 goes on to 107); only cuts inside the trailer may load.
        for (size_t cut = 0; cut < good.size(); cut += 1 + cut / 16) {
            write_bytes(path, good.substr(0, cut));
            image im;
            const outcome o = try_load_image(im, path);
            if (cut < good.size() - c.trailer) {
                EXPECT_NE(o, outcome::loaded) << "cut at " << cut;
            }
        }
        for (size_t bit = 0; bit < good.size() * 8; bit += 1 + bit / 64) {
            std::string bytes = good;
            // Flips one bit, stepping by 1 + bit / 64: bit 130 toggles mask 1 << 2 of byte 16. Any
            // outcome is allowed, but the image must stay consistent.
            bytes[bit / 8] = char(bytes[bit / 8] ^ (1 << (bit % 8)));
            write_bytes(path, bytes);
            image im;
            try_load_image(im, path);
            EXPECT_TRUE(image_is_consistent(im)) << "bit " << bit;
        }
    }
}

TEST(ImageFiles, WriteFailuresAreReported) {
    image im;
    fill_pattern(im, 8, 8, 3);
    const std::pair<image_writer, const char*> writers[] = {{write_png, "error in PNG save"},
                                                            {write_tga, "error in TGA save"}};
    for (auto [write, message] : writers) {
        FILE* full = open_full_device();
        ASSERT_NE(full, nullptr);
        // The unbuffered full device makes each write fail at once, and each writer must throw its
        // own message.
        expect_img_err([&] { write(im, full); }, message);
        fclose(full);
    }
}

}  // namespace
