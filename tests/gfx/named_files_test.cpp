// The pictures, models, fonts and language definitions that data files name are read through the one
// opener: a FIFO, a device, a folder, a file over the limit of its kind or one that cannot be read is
// named at once and left unread, and a good one is read.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "formats/paths.h"
#include "gfx/font_faces.h"
#include "gfx/image_files.h"
#include "gfx/languages.h"
#include "gfx/model_mesh.h"
#include "gfx/mtl_file.h"
#include "gfx/obj_file.h"
#include "platform/system.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

TEST(NamedFiles, PicturesAreReadOnlyFromRegularFilesWithinTheirLimit) {
    const scratch_directory scratch("kvl_gfx_named_pictures");
    for (const char* extension : {".png", ".jpg", ".bmp", ".tga"}) {
        std::map<std::string, open_failure> said;
        const std::vector<unusable_read> reads = read_unusable_files(
            scratch.path(), "", extension, PICTURE_FILE, [&said](const std::string& path) {
                image im;
                EXPECT_FALSE(load_image(im, path, said[path])) << path;
            });
        for (const unusable_read& r : reads) {
            EXPECT_TRUE(r.at_once) << r.file.name << ": the picture waited";
            EXPECT_EQ(said[r.path].why, r.file.why) << r.file.name;
            EXPECT_FALSE(said[r.path].missing) << r.file.name;
        }
    }
    image im;
    im.resize(2, 2, 3);
    std::fill(im.data, im.data + im.byte_size, 200);
    ASSERT_EQ(save_image_file(im, "good.png"), "");
    image read;
    open_failure failure;
    EXPECT_TRUE(load_image(read, "good.png", failure)) << failure.why;
    EXPECT_EQ(read.width, 2);
    EXPECT_FALSE(load_image(read, "missing.png", failure));
    EXPECT_TRUE(failure.missing);
}

// A model's geometry and its materials are named with what they are and what is missing then.
TEST(NamedFiles, ModelsAndMaterialsAreReadOnlyFromRegularFilesWithinTheirLimit) {
    const scratch_directory scratch("kvl_gfx_named_models");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".obj", MODEL_FILE, [](const std::string& path) {
             model_mesh mesh;
             EXPECT_FALSE(load_obj_file(path, mesh)) << path;
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the model waited";
        EXPECT_EQ(r.printed, "Cannot open " + r.path + ": " + r.file.why + ": the model is not shown\n");
    }
    const std::string directory = scratch.path().string() + "/";
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".mtl", TEXT_FILE, [&directory](const std::string& path) {
             std::vector<mtl> materials;
             material_name_map names;
             int malformed = 0;
             EXPECT_FALSE(parse_mtl(std::filesystem::path(path).filename().string(), directory, materials,
                                    names, malformed));
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the materials waited";
        EXPECT_EQ(r.printed,
                  "Cannot open " + r.path + ": " + r.file.why + ": the model's materials are missing\n");
    }
    std::ofstream("good.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    model_mesh mesh;
    EXPECT_TRUE(load_obj_file("good.obj", mesh));
}

// A language definition that is refused is named in the line for the language list, with why.
TEST(NamedFiles, LanguageDefinitionsAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_gfx_named_languages");
    directory_slot directory;
    set_directory(directory, scratch.path().string() + "/");
    std::map<std::string, std::string> said;
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".lang", TEXT_FILE, [&](const std::string& path) {
             EXPECT_FALSE(
                 load_language_def(directory, std::filesystem::path(path).filename().string(), said[path]));
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the language waited";
        EXPECT_EQ(said[r.path], r.file.why) << r.file.name;
    }
    for (const unusable_file& file : make_unusable_files(scratch.path(), "listed_", ".lang", TEXT_FILE)) {
        std::ofstream("languages.dat") << file.name << "\n";
        const reading_as_nobody nobody(file.unreadable);
        testing::internal::CaptureStderr();
        load_languages(directory);
        const std::string printed = testing::internal::GetCapturedStderr();
        const std::string line = directory.directory + "languages.dat: 1 record dropped of 1; the first: \"" +
                                 file.name + "\" does not open: " + file.why + "\n";
        EXPECT_EQ(printed.substr(0, line.size()), line) << printed;
    }
    replace_language_list({});
}

// A font is handed to FreeType only through the one opener: a name that leads to a FIFO, a device, a
// folder or a file over the limit is named at once with what named it, and the face is left out.
TEST(NamedFiles, FontsAreReadOnlyFromRegularFilesWithinTheLimit) {
    ASSERT_TRUE(init_freetype());
    const scratch_directory scratch("kvl_gfx_named_fonts");
    const std::string named_at = "locale/test.lang:4: FONT";
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".ttf", FONT_FILE, [&named_at](const std::string& path) {
             EXPECT_EQ(open_font_face({}, path, 0, &named_at), nullptr) << path;
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the font waited";
        EXPECT_EQ(r.printed, named_at + ": Cannot open " + r.path + ": " + r.file.why +
                                 ": the texts take the language's other fonts\n");
    }
    // A font that is not there is looked for in the next place, in silence.
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_font_face({}, "missing.ttf", 0, &named_at), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A good font is read through the opener, glyphs and all, from a folder or by its path, a face
    // index it lacks falling back to face 0.
    FT_Face by_folder = open_font_face(fonts_folders(), "DejaVuSans.ttf", 3, &named_at);
    ASSERT_NE(by_folder, nullptr);
    EXPECT_STREQ(by_folder->family_name, "DejaVu Sans");
    EXPECT_EQ(FT_Set_Pixel_Sizes(by_folder, 0, 32), 0);
    const FT_UInt glyph = FT_Get_Char_Index(by_folder, 'g');
    ASSERT_NE(glyph, 0u);
    ASSERT_EQ(FT_Load_Glyph(by_folder, glyph, FT_LOAD_RENDER), 0);
    EXPECT_GT(by_folder->glyph->bitmap.rows, 10u);
    FT_Done_Face(by_folder);
    release_font_faces();
}

}  // namespace
