// Configured windows composited: a checker picture drawn through a mirroring distortion map in one
// window and under a 50 % grey blend map in the other, read back.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>

#include "display/display_layout.h"
#include "display/window_composite.h"
#include "display/window_config.h"
#include "gfx/image_files.h"
#include "support/gl_test_context.h"
#include "support/scratch_directory.h"

namespace {

// Two 64 by 64 windows side by side: the first over x 0 to 63, the second over x 64 to 127.
constexpr int width = 128, height = 64;

void save(const std::string& name, int w, int h, int channels, const unsigned char* pixels) {
    image im;
    im.resize(w, h, channels);
    // Copies w * h * channels bytes, one byte per channel; an empty string from save_image_file
    // means the save worked.
    std::copy_n(pixels, w * h * channels, im.data);
    ASSERT_EQ(save_image_file(im, name), "");
}

// Red and green on the bottom row, blue and white on the top.
unsigned checker_texture() {
    // The first GL row is the bottom one (t = 0): red then green; the second, on top, holds blue
    // then white.
    const unsigned char texels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Alignment 1, because each 2-texel RGB row is 6 bytes, not a multiple of the default 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    // Nearest filtering keeps each quadrant one solid texel colour, so exact pixel comparisons
    // hold.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

class WindowComposite : public gl_test {
  protected:
    // Holds the maps and windows.txt written below by relative name.
    scratch_directory dir{"window_composite"};
};

TEST_F(WindowComposite, MirroredInTheFirstWindowAndHalfBrightInTheSecond) {
    // Each distortion pixel sends its column to the mirrored one (16u and 16(1 - v) whole).
    unsigned char mirror[4 * 4 * 3] = {};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            mirror[(y * 4 + x) * 3] = (unsigned char)((14 - 4 * x) | ((14 - 4 * y) << 4));
    save("mirror.png", 4, 4, 3, mirror);
    // One grey channel of 128 over every pixel, about half of 255.
    const unsigned char grey[4] = {128, 128, 128, 128};
    save("grey.png", 2, 2, 1, grey);
    // Window 1 shows scene Left through mirror.png; window 2 shows scene Right under grey.png;
    // both scenes are declared after the windows.
    std::ofstream("windows.txt") << "[1]\nType: Window\nScene: Left\nArea: 0, 0, 64, 64\n"
                                    "DistortionMapFilename: mirror.png\n"
                                    "[2]\nType: Window\nScene: Right\nArea: 64, 0, 128, 64\n"
                                    "BlendMapFilename: grey.png\n"
                                    "[Left]\nType: Scene\n[Right]\nType: Scene\n";
    kvl_draw_window layout;
    ASSERT_TRUE(read_window_config_file("windows.txt", layout, false));
    ASSERT_EQ(layout.scenes.size(), 2u);
    // Each scene holds one window, reached by at() so a missing one throws rather than reading
    // past the end.
    kvl_window& left = layout.scenes[0].windows.at(0);
    kvl_window& right = layout.scenes[1].windows.at(0);
    ASSERT_TRUE(left.distorted);
    load_blend_map(right);
    ASSERT_NE(right.blend_map_texture, 0u);

    draw_offscreen(width, height);
    clear_to(0, 0, 0, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    // REPLACE writes texel colours as they are, without modulation by the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const unsigned checker = checker_texture();
    // The viewport is set to each window's half before its picture is drawn.
    glViewport(0, 0, 64, 64);
    draw_warped_texture(left, checker);
    glViewport(64, 0, 64, 64);
    draw_warped_texture(right, checker);
    // The blend map goes on the second window after its picture, darkening what is already there.
    apply_blend_map(right);
    // Waits for all drawing to finish before pixels are read back.
    glFinish();

    const rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    // Mirrored left to right, the bottom-left quarter shows the checker's bottom-right green and
    // the top-left shows white.
    EXPECT_EQ(pixel_at(16, 16), green);
    EXPECT_EQ(pixel_at(48, 16), red);
    EXPECT_EQ(pixel_at(16, 48), white);
    EXPECT_EQ(pixel_at(48, 48), blue);
    const struct {
        int x, y;
        rgba full;
    } halves[] = {{80, 16, red}, {112, 16, green}, {80, 48, blue}, {112, 48, white}};
    for (const auto& h : halves) {
        const rgba c = pixel_at(h.x, h.y);
        EXPECT_NEAR(c.r, h.full.r / 2, 2) << h.x << ", " << h.y;
        EXPECT_NEAR(c.g, h.full.g / 2, 2) << h.x << ", " << h.y;
        EXPECT_NEAR(c.b, h.full.b / 2, 2) << h.x << ", " << h.y;
    }
    // Deletes the checker and the blend-map texture that load_blend_map created.
    glDeleteTextures(1, &checker);
    glDeleteTextures(1, &right.blend_map_texture);
}

}  // namespace
