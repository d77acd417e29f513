/*
 * Checks make_glow_texture's sprite sheet: eight square RGBA sprites of the requested size sit
 * side by side. Each is white and opaque at its centre, clear at its corners, and tinted where its
 * channels fade at different radii. An image that already has the needed shape is reused in place.
 */
#include <gtest/gtest.h>

#include "gfx/glow_texture.h"

namespace {

// Sprites are square, so the sprite width is the image height; sprite 3 at (64, 64) in the
// 1024-wide sheet starts at byte (64 * 1024 + 384 + 64) * 4.
const unsigned char* glow_pixel(const image& im, int sprite, int x, int y) {
    const int n = im.height;
    return im.data + (int64_t(y) * im.width + sprite * n + x) * 4;
}

TEST(GlowTexture, EightSpritesSideBySideWhiteAtTheirCentres) {
    image im;
    make_glow_texture(im, 128, 0.5f, 4);
    ASSERT_EQ(im.width, 1024);
    ASSERT_EQ(im.height, 128);
    ASSERT_EQ(im.channels, 4);
    for (int s = 0; s < 8; ++s) {
        const unsigned char* centre = glow_pixel(im, s, 64, 64);
        EXPECT_EQ(centre[0], 255) << s;
        EXPECT_EQ(centre[1], 255) << s;
        EXPECT_EQ(centre[2], 255) << s;
        EXPECT_EQ(centre[3], 255) << s;
        // The corners lie beyond every outer radius (at most 64 pixels from the centre).
        for (int corner : {0, 127}) EXPECT_EQ(glow_pixel(im, s, corner, corner)[3], 0) << s;
    }
}

TEST(GlowTexture, TheColourShowsWhereTheComponentRadiiDiffer) {
    image im;
    make_glow_texture(im, 128, 0.5f, 4);
    // Sprite 3 is orange (1, 0.8008, 0.5993): its blue fades first, its red last.
    const int sprite = 3;
    bool coloured = false;
    for (int x = 64; x < 128; ++x) {
        const unsigned char* p = glow_pixel(im, sprite, x, 64);
        EXPECT_GE(p[0], p[1]) << x;
        EXPECT_GE(p[1], p[2]) << x;
        coloured = coloured || p[0] > p[2];
    }
    EXPECT_TRUE(coloured);
    // Sprite 2 is bluish (0.9585, 0.9448, 1): the other way round.
    for (int x = 64; x < 128; ++x) EXPECT_GE(glow_pixel(im, 2, x, 64)[2], glow_pixel(im, 2, x, 64)[0]) << x;
}

TEST(GlowTexture, AnImageOfThatShapeKeepsItsBuffer) {
    image im;
    im.resize(64, 8, 4);
    const unsigned char* buffer = im.data;
    // Eight 8-pixel sprites make the 64 by 8 RGBA shape allocated above, so the buffer is kept;
    // size 0 leaves no buffer at all.
    make_glow_texture(im, 8, 0.35f, 4);
    EXPECT_EQ(im.data, buffer);
    make_glow_texture(im, 0, 0.35f, 4);
    EXPECT_EQ(im.data, nullptr);
}

}  // namespace
