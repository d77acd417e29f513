// The image clipboard's X11 owner, read by a second X client: the targets it offers, a small format
// sent whole, a large one in increments, and the selection given up when another program takes it.
#include <gtest/gtest.h>

#include <thread>

#include "platform/clipboard.h"
#include "support/x_selection_reader.h"

namespace {

// A fixed multiplier and shift make neighbouring bytes differ, so a chunk of an incremental
// transfer placed at the wrong offset shows up as a mismatch.
std::vector<unsigned char> pattern(size_t size) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    return bytes;
}

class ImageClipboard : public ::testing::Test {
  protected:
    // Releasing the owner after each test means the next one starts with no image on the
    // clipboard.
    void TearDown() override { release_clipboard_owner(); }
};

TEST_F(ImageClipboard, OffersItsFormatsSmallOnesWholeAndLargeOnesInIncrements) {
    x_selection_reader reader;
    ASSERT_TRUE(reader.connected());
    // The 1000-byte PNG is expected to arrive in one reply and the 3,000,000-byte BMP in
    // increments.
    const std::vector<unsigned char> small = pattern(1000), large = pattern(3'000'000);
    ASSERT_TRUE(set_clipboard_image({{"image/png", small}, {"image/bmp", large}}));
    EXPECT_TRUE(clipboard_image_owned());

    const auto targets = reader.request("TARGETS");
    ASSERT_TRUE(targets);
    EXPECT_EQ(targets->type, XA_ATOM);
    std::vector<std::string> names;
    // Xlib hands back 32-bit property items as longs, so the atoms are read one long at a time.
    for (size_t i = 0; i + sizeof(long) <= targets->bytes.size(); i += sizeof(long))
        names.push_back(reader.atom_name(Atom(*reinterpret_cast<const long*>(&targets->bytes[i]))));
    // TARGETS is offered first, then the formats in the order given to set_clipboard_image.
    EXPECT_EQ(names, (std::vector<std::string>{"TARGETS", "image/png", "image/bmp"}));

    const auto png = reader.request("image/png");
    ASSERT_TRUE(png);
    EXPECT_FALSE(png->incremental);
    EXPECT_EQ(png->bytes, small);
    EXPECT_EQ(reader.atom_name(png->type), "image/png");

    const auto bmp = reader.request("image/bmp");
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(bmp->incremental);
    EXPECT_EQ(bmp->bytes.size(), large.size());
    // EXPECT_TRUE on the comparison keeps a failure from printing both multi-megabyte vectors.
    EXPECT_TRUE(bmp->bytes == large);

    // A format that was never offered gives no result.
    EXPECT_FALSE(reader.request("text/plain"));
}

TEST_F(ImageClipboard, RequestorLeavingInTheMiddleOfATransferDoesNotStopTheOwner) {
    const std::vector<unsigned char> large = pattern(2'000'000);
    ASSERT_TRUE(set_clipboard_image({{"image/png", pattern(10)}, {"image/bmp", large}}));
    {
        // This reader starts an incremental transfer and is destroyed in the middle of it; the
        // owner must still serve a later reader in full and keep the selection.
        x_selection_reader leaving;
        ASSERT_TRUE(leaving.connected());
        EXPECT_TRUE(leaving.abandon_incremental("image/bmp"));
    }
    x_selection_reader reader;
    ASSERT_TRUE(reader.connected());
    const auto bmp = reader.request("image/bmp");
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(bmp->bytes == large);
    EXPECT_TRUE(clipboard_image_owned());
}

TEST_F(ImageClipboard, AnotherOwnerTakesTheSelectionAndANewImageTakesItBack) {
    x_selection_reader reader;
    ASSERT_TRUE(reader.connected());
    ASSERT_TRUE(set_clipboard_image({{"image/png", pattern(10)}}));
    reader.take_selection();
    // The owner learns of the loss asynchronously, so ownership is polled for up to 100 × 20 ms =
    // 2 s.
    for (int i = 0; i < 100 && clipboard_image_owned(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(clipboard_image_owned());

    // Setting a new image takes the selection back, and the reader must get the new 20-byte
    // pattern, not the earlier 10 bytes.
    ASSERT_TRUE(set_clipboard_image({{"image/png", pattern(20)}}));
    const auto png = reader.request("image/png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->bytes, pattern(20));
}

}  // namespace
