// The pictures, models and language definitions that data files name are read through the one
// opener: a FIFO, a device, a folder, a file over the limit of its kind or one that cannot be read is
// named at once and left unread, and a good one is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "formats/paths.h"
#include "gfx/image_files.h"
#include "gfx/languages.h"
#include "gfx/model_mesh.h"
#include "gfx/mtl_file.h"
#include "gfx/obj_file.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

TEST(NamedFiles, PicturesAreReadOnlyFromRegularFilesWithinTheirLimit) {
    const scratch_directory scratch("kvl_gfx_named_pictures");
    for (const char* extension : {".png", ".jpg", ".bmp", ".tga"}) {
        std::map<std::string, std::string> said;
        const std::vector<unusable_read> reads = read_unusable_files(
            scratch.path(), "", extension, PICTURE_FILE, [&said](const std::string& path) {
                image im;
                EXPECT_FALSE(load_image(im, path, said[path])) << path;
            });
        for (const unusable_read& r : reads) {
            EXPECT_TRUE(r.at_once) << r.file.name << ": the picture waited";
            EXPECT_EQ(said[r.path], r.file.why) << r.file.name;
        }
    }
    image im;
    im.resize(2, 2, 3);
    std::fill(im.data, im.data + im.byte_size, 200);
    ASSERT_TRUE(save_image(im, "good.png"));
    image read;
    std::string why;
    EXPECT_TRUE(load_image(read, "good.png", why)) << why;
    EXPECT_EQ(read.width, 2);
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

TEST(NamedFiles, LanguageDefinitionsAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_gfx_named_languages");
    directory_slot directory;
    set_directory(directory, scratch.path().string() + "/");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".lang", TEXT_FILE, [&directory](const std::string& path) {
             EXPECT_FALSE(load_language_def(directory, std::filesystem::path(path).filename().string()));
         }))
        EXPECT_TRUE(r.at_once) << r.file.name << ": the language waited";
}

}  // namespace
