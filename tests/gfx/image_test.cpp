/*
 * Tests image ownership and sizing: resize reallocates except for the same shape, and zero or
 * negative sizes leave no buffer but keep the channel count. Moves and clear leave a single owner,
 * and image_size_allowed bounds sizes read from files.
 */
#include <gtest/gtest.h>

#include <utility>

#include "gfx/image.h"

namespace {

TEST(Image, ResizeKeepsPixelsOnlyForTheSameShape) {
    image im;
    EXPECT_EQ(im.data, nullptr);
    im.resize(3, 2, 4);
    ASSERT_NE(im.data, nullptr);
    EXPECT_EQ(im.byte_size, 24);
    im.data[5] = 77;
    const unsigned char* first = im.data;
    im.resize(3, 2, 4);
    EXPECT_EQ(im.data, first);
    EXPECT_EQ(im.data[5], 77);

    im.resize(0, 0, 3);  // how a caller picks the channel count before a read-back
    EXPECT_EQ(im.data, nullptr);
    EXPECT_EQ(im.byte_size, 0);
    EXPECT_EQ(im.channels, 3);

    // A negative width becomes 0, so there is no buffer and the image stays consistent.
    im.resize(-5, 4, 3);
    EXPECT_EQ(im.width, 0);
    EXPECT_EQ(im.data, nullptr);
    EXPECT_TRUE(image_is_consistent(im));
}

TEST(Image, ClearAndMoveLeaveNoOwnerTwice) {
    image a;
    a.resize(2, 2, 1);
    image b(std::move(a));
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.byte_size, 0);
    EXPECT_EQ(b.byte_size, 4);
    image c;
    c.resize(1, 1, 1);
    // Move-assigning drops c's own 1 by 1 buffer in favour of b's four bytes; clear later keeps
    // the channel count.
    c = std::move(b);
    EXPECT_EQ(c.byte_size, 4);
    c.clear();
    EXPECT_EQ(c.width, 0);
    EXPECT_EQ(c.channels, 1);
    EXPECT_EQ(c.data, nullptr);
}

TEST(Image, SizesFromFilesAreBounded) {
    EXPECT_TRUE(image_size_allowed(16384, 8192, 4));
    EXPECT_TRUE(image_size_allowed(1, 1, 1));
    EXPECT_FALSE(image_size_allowed(0, 10, 3));
    EXPECT_FALSE(image_size_allowed(10, -1, 3));
    EXPECT_FALSE(image_size_allowed(image_max_side + 1, 1, 1));
    // Each side fits, but 32768 * 32768 * 3 bytes is refused while 16384 * 8192 * 4 is allowed.
    EXPECT_FALSE(image_size_allowed(32768, 32768, 3));
}

}  // namespace
