// A font file is read once in a run: every face opened from it, every glyph drawn with them and the
// interface font take the bytes read the first time, until the file itself changes.
#include "gfx/font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "gfx/font_faces.h"
#include "platform/system.h"
#include "support/scratch_directory.h"

namespace {

// Bytes this process has read from files so far, as the kernel counts them.
int64_t bytes_read_so_far() {
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        int64_t value = -1;
        io >> value;
        if (key == "rchar:") return value;
    }
    return -1;
}

// The installed font `name` copied to `target`.
void copy_installed_font(const std::string& name, const std::filesystem::path& target) {
    for (const std::string& folder : fonts_folders())
        if (std::filesystem::exists(std::filesystem::path(folder) / name)) {
            std::filesystem::copy_file(std::filesystem::path(folder) / name, target,
                                       std::filesystem::copy_options::overwrite_existing);
            return;
        }
    FAIL() << name << ": the fonts of scripts/install-deps are missing";
}

// Every printable ASCII character at the texts' and the splash's sizes.
void draw_characters(FT_Face face) {
    for (const FT_UInt pixels : {14u, 32u}) {
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, pixels), 0);
        for (FT_ULong c = 0x20; c < 0x7F; ++c)
            ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT), 0) << c;
    }
}

class FontFiles : public testing::Test {
  protected:
    scratch_directory scratch{"kvl_font_files"};
    std::string fonts = (scratch.path() / "fonts").string();

    void SetUp() override {
        ASSERT_TRUE(init_freetype());
        std::filesystem::create_directory(fonts);
    }
    void TearDown() override { release_font_faces(); }
};

// The texts' faces of two languages, each drawing, then the interface font: one read of the file.
TEST_F(FontFiles, AFileIsReadOnceForEveryFaceAndGlyph) {
    copy_installed_font("DejaVuSans.ttf", fonts + "/Face.ttf");
    const int64_t size = int64_t(std::filesystem::file_size(fonts + "/Face.ttf"));
    const int64_t before = bytes_read_so_far();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    FT_Face first = open_font_face({fonts}, "Face.ttf", 0);
    ASSERT_NE(first, nullptr);
    draw_characters(first);
    FT_Face second = open_font_face({fonts}, "Face.ttf", 0);
    ASSERT_NE(second, nullptr);
    draw_characters(second);
    EXPECT_TRUE(find_font_file({fonts}, "Face.ttf", "the menus show Latin letters alone"));
    const int64_t read = bytes_read_so_far() - before;
    EXPECT_GE(read, size);
    EXPECT_LT(read, size + 4096) << "bytes read of a font of " << size;
    FT_Done_Face(first);
    FT_Done_Face(second);
}

// A face opened after the file changed takes the new font; one opened before still draws from the
// bytes it was opened on.
TEST_F(FontFiles, AFileThatChangedIsReadAnew) {
    copy_installed_font("DejaVuSans.ttf", fonts + "/Face.ttf");
    FT_Face before = open_font_face({fonts}, "Face.ttf", 0);
    ASSERT_NE(before, nullptr);
    EXPECT_STREQ(before->family_name, "DejaVu Sans");
    copy_installed_font("DejaVuSansMono.ttf", fonts + "/Face.ttf");
    FT_Face after = open_font_face({fonts}, "Face.ttf", 0);
    ASSERT_NE(after, nullptr);
    EXPECT_STREQ(after->family_name, "DejaVu Sans Mono");
    draw_characters(before);
    FT_Done_Face(before);
    FT_Done_Face(after);
}

}  // namespace
