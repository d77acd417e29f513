/*
 * Checks the material library reader: values land in materials in file order, names map to
 * material indices, texture options and malformed lines are passed over, and a missing library
 * changes nothing. parse_mtl appends to the vectors and name map it is given and adds to the
 * malformed count. For that reason read_library starts each of them empty, while one test passes
 * an already filled library to see the appending.
 */
#include <gtest/gtest.h>

#include "gfx/mtl_file.h"
#include "image_test_support.h"
#include "model_test_support.h"

using namespace model_test;

namespace {

using vec3 = vector3<float>;

// Holds everything parse_mtl hands back: whether the library opened, the materials, the
// name-to-index map and the count of malformed lines.
struct library {
    bool opened = false;
    std::vector<mtl> materials;
    material_name_map names;
    int malformed = 0;
};

library read_library(const std::string& name, const std::string& directory = model_fixture_dir()) {
    library out;
    out.opened = parse_mtl(name, directory, out.materials, out.names, out.malformed);
    return out;
}

// Writes the text as library.mtl in a fresh scratch folder, then reads it by name with that
// folder, dir / "", as the directory.
library read_library_text(const std::string& text) {
    image_test::scratch_dir dir;
    image_test::write_bytes(dir / "library.mtl", text);
    return read_library("library.mtl", dir / "");
}

TEST(MtlFile, MaterialsTakeTheirValuesAndNamesInFileOrder) {
    const library lib = read_library_text("Kd 1 1 1\n"
                                          "newmtl first\nKd 0.5 0.25 1\nKa 0.1 0.2 0.3\nKs 1 1 1\n"
                                          "Ns 64\nillum 2\nd 0.5\nmap_Bump ignored.png\n"
                                          "newmtl second\nKs 0.5 0 0\n");
    ASSERT_TRUE(lib.opened);
    // Neither the Kd before any newmtl nor map_Bump counts as malformed.
    EXPECT_EQ(lib.malformed, 0);
    ASSERT_EQ(lib.materials.size(), 2u);
    EXPECT_EQ(lib.names.at("first"), 0);
    EXPECT_EQ(lib.names.at("second"), 1);
    const mtl& first = lib.materials[0];
    EXPECT_EQ(first.Kd, (vec3{0.5f, 0.25f, 1}));
    EXPECT_EQ(first.Ka, (vec3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(first.Ks, (vec3{1, 1, 1}));
    EXPECT_EQ(first.Ns, 64.0f);
    EXPECT_EQ(first.illum, 2);
    // map_Bump does not fill bump, which stays empty.
    EXPECT_TRUE(first.bump.empty());
    // The colour before the first "newmtl" was reset away; the second starts from the reset values.
    const mtl& second = lib.materials[1];
    EXPECT_EQ(second.Kd, (vec3{}));
    EXPECT_EQ(second.Ks, (vec3{0.5f, 0, 0}));
    // 18 and 0 are the values a material starts from, since second never sets Ns or illum.
    EXPECT_EQ(second.Ns, 18.0f);
    EXPECT_EQ(second.illum, 0);
}

TEST(MtlFile, TextureOptionsInFrontOfTheFileNameAreSkipped) {
    const library lib = read_library("options.mtl");
    ASSERT_TRUE(lib.opened);
    EXPECT_EQ(lib.malformed, 0);
    ASSERT_EQ(lib.materials.size(), 3u);
    EXPECT_EQ(lib.materials[0].map_Kd, "hull.png");
    EXPECT_EQ(lib.materials[0].map_Ks, "hull_s.png");
    EXPECT_EQ(lib.materials[0].bump, "hull_n.png");
    EXPECT_EQ(lib.materials[1].bump, "hull_n.png");
    EXPECT_TRUE(lib.materials[1].map_Kd.empty());
    EXPECT_EQ(lib.materials[2].map_Kd, "plain.png");
    EXPECT_EQ(lib.materials[2].bump, "plain_n.png");
}

TEST(MtlFile, ALibraryWithoutNewmtlGivesOneMaterialUnderTheEmptyName) {
    const library lib = read_library("no_newmtl.mtl");
    ASSERT_TRUE(lib.opened);
    ASSERT_EQ(lib.materials.size(), 1u);
    // Without any newmtl, the values still gather into one material, found under the empty name.
    EXPECT_EQ(lib.names.at(""), 0);
    EXPECT_EQ(lib.materials[0].Kd, (vec3{1, 0, 0}));
    EXPECT_EQ(lib.materials[0].Ns, 5.0f);
    EXPECT_EQ(lib.materials[0].map_Kd, "orphan.png");
    EXPECT_EQ(lib.materials[0].Ks, (vec3{}));
}

TEST(MtlFile, ANameGivenTwiceNamesTheLaterMaterialAndLibrariesAppend) {
    library lib = read_library_text("newmtl hull\nKd 1 0 0\nnewmtl hull\nKd 0 1 0\n");
    ASSERT_EQ(lib.materials.size(), 2u);
    // A repeated name points to the later index, and both materials stay in the vector.
    EXPECT_EQ(lib.names.at("hull"), 1);
    // A second call appends cube.mtl's material at index 2 and moves "hull" to it.
    ASSERT_TRUE(parse_mtl("cube.mtl", model_fixture_dir(), lib.materials, lib.names, lib.malformed));
    EXPECT_EQ(lib.materials.size(), 3u);
    EXPECT_EQ(lib.names.at("hull"), 2);
    EXPECT_EQ(lib.materials[2].map_Kd, "hull.png");
}

TEST(MtlFile, MalformedLinesAreSkippedAndAMissingLibraryAddsNothing) {
    const library lib = read_library_text("newmtl a\nKd 1\nKs 1 x 1\nNs\nNs many\nillum two\n"
                                          "map_Kd\nmap_Kd -mm 0 1\nbump -bm 2\nKa 1e39 0 0\nKd 0.5 0.5 0.5\n"
                                          "newmtl\nKd 0 0 1\n");
    // Nine lines are counted: "Kd 1", "Ks 1 x 1", "Ns", "Ns many", "illum two", "map_Kd", "map_Kd
    // -mm 0 1" (its options leave no file name), "bump -bm 2" and "Ka 1e39 0 0". The bare "newmtl"
    // is not counted; it starts material 1 under the empty name.
    EXPECT_EQ(lib.malformed, 9);
    ASSERT_EQ(lib.materials.size(), 2u);
    EXPECT_EQ(lib.materials[0].Kd, (vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(lib.materials[0].Ks, (vec3{}));
    // A refused line keeps the earlier value, so Ns stays at its starting 18 and Ks stays zero.
    EXPECT_EQ(lib.materials[0].Ns, 18.0f);
    EXPECT_TRUE(lib.materials[0].map_Kd.empty());
    EXPECT_EQ(lib.names.at(""), 1);

    library missing;
    // The material already in the vector shows that a library which fails to open neither adds to
    // nor clears what was there.
    missing.materials.resize(1);
    EXPECT_FALSE(
        parse_mtl("absent.mtl", model_fixture_dir(), missing.materials, missing.names, missing.malformed));
    EXPECT_EQ(missing.materials.size(), 1u);
    EXPECT_TRUE(missing.names.empty());
}

}  // namespace
