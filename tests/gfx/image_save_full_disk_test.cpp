// Pictures saved on a full disk: every format leaves the earlier file byte for byte, throws nothing,
// and gives the system's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/bmp_file.h"
#include "gfx/image.h"
#include "gfx/image_files.h"
#include "gfx/image_stream.h"
#include "gfx/jpeg_file.h"
#include "gfx/png_file.h"
#include "gfx/tga_file.h"
#include "support/full_disk.h"
#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

TEST(ImageSaveOnAFullDisk, TheEarlierFileStaysAndTheReasonIsTheSystems) {
    const scratch_directory scratch("kvl_image_full_disk");
    image im;
    im.resize(256, 256, 3);
    // Byte values run from 0 to 250; byte 1 is 7919 % 251 = 138.
    for (int64_t i = 0; i < im.byte_size; ++i) im.data[i] = (unsigned char)(i * 7919 % 251);
    const struct {
        const char* name;
        image_writer write;
    } formats[] = {{"earlier.png", write_png},
                   {"earlier.jpg", write_jpeg},
                   {"earlier.bmp", save_bmp},
                   {"earlier.tga", write_tga}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        // A normal save first puts the earlier file in place for the comparison.
        ASSERT_EQ(save_image_file(im, format.name), "");
        const std::string earlier = file_bytes(format.name);
        std::string reason;
        {
            // The full_disk lives only in this block, so it is gone before the file is read back.
            const full_disk disk(1000);
            reason = write_image_file(im, format.name, format.write);
        }
        // The reason is the system's message for the failed write, not a format's own text.
        EXPECT_EQ(reason, "File too large");
        EXPECT_EQ(file_bytes(format.name), earlier);
    }
    // The four relative names must give four entries in the current directory and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
              4)
        << "no cut-off file is left beside them";
}

}  // namespace
