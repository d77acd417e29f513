// The ring textures' levels as the driver holds them.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

#include "formats/paths.h"
#include "solar/ring_textures.h"
#include "support/gl_test_context.h"

namespace {

class RingTextures : public gl_test {
  protected:
    // The test repoints the data directory to the fixtures, so the slot is saved here and restored
    // in TearDown.
    directory_slot saved = directories[DIR_DATA];
    void TearDown() override {
        directories[DIR_DATA] = saved;
        gl_test::TearDown();
    }
    // Binds the texture as 1D and queries a level's width; an undefined level reports 0.
    static int level_width(unsigned texture, int level) {
        glBindTexture(GL_TEXTURE_1D, texture);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_1D, level, GL_TEXTURE_WIDTH, &width);
        return width;
    }
};

TEST_F(RingTextures, LevelsHalveFrom2048) {
    set_directory(directories[DIR_DATA], std::string(KVL_FIXTURES_DIR) + "/solar/rings");
    load_saturn_ring_textures();
    ASSERT_NE(ring_tau_texture, 0u);
    ASSERT_NE(ring_color_texture, 0u);
    // Tau levels halve from 2048 to 4 texels at level 9; level 10 is absent.
    for (int level = 0; level <= 9; ++level)
        EXPECT_EQ(level_width(ring_tau_texture, level), 2048 >> level) << level;
    EXPECT_EQ(level_width(ring_tau_texture, 10), 0);
    for (int level = 0; level <= 11; ++level)
        EXPECT_EQ(level_width(ring_color_texture, level), 2048 >> level) << level;
    glBindTexture(GL_TEXTURE_1D, ring_tau_texture);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_R32F);
    // Level 9 holds 4 texels, filling the array.
    float level9[4] = {};
    glGetTexImage(GL_TEXTURE_1D, 9, GL_RED, GL_FLOAT, level9);
    // The fixture rises evenly from -1 to 7: the first quarter is mostly clamped at 0.
    EXPECT_LT(level9[0], level9[1]);
    EXPECT_GT(level9[3], 0.9f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
