/*
 * Checks the OBJ reader end to end: building vertices from position, texture and normal
 * references, gathering faces by material, reading the named library, refusing and reporting
 * malformed lines, computing tangents, and choosing which paths are read as models. Each distinct
 * reference triple becomes one vertex, numbered in order of first use, so a mesh holds parallel
 * arrays indexed by its face lists. Most cases read text from memory through parse_obj_text. After
 * each, expect_sound_mesh checks that the arrays agree in size, indices stay in range and no value
 * is NaN or infinite.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "image_test_support.h"
#include "model_test_support.h"

using namespace model_test;

namespace {

using vec3 = vector3<float>;

// Compares each component within a tolerance, for values that are computed, such as tangents,
// rather than read.
void expect_near(const vec3& a, const vec3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ObjFile, CubeGivesOneVertexPerCornerAndFaceInOneQuadGroup) {
    model_mesh mesh;
    ASSERT_TRUE(load_obj_file(model_fixture("cube.obj"), mesh));
    expect_sound_mesh(mesh);
    // A cube has 8 positions, but each corner serves three faces with different normals, so 6
    // faces times 4 corners give 24 vertices.
    EXPECT_EQ(mesh.vertex_count, 24);
    ASSERT_EQ(mesh.groups.size(), 1u);
    EXPECT_EQ(mesh.groups[0].material, 0);
    EXPECT_TRUE(mesh.groups[0].triangles.empty());
    // Six faces of four corners give 24 quad indices; the faces are kept as quads, not split into
    // triangles.
    ASSERT_EQ(mesh.groups[0].quads.size(), 24u);

    // The library next to the model was read.
    ASSERT_EQ(mesh.materials.size(), 1u);
    EXPECT_EQ(mesh.materials[0].Kd, (vec3{0.8f, 0.6f, 0.4f}));
    EXPECT_EQ(mesh.materials[0].map_Kd, "hull.png");

    const std::vector<int>& quads = mesh.groups[0].quads;
    // No reference repeats, so numbering by first use makes the quad list simply 0 to 23.
    for (size_t i = 0; i < quads.size(); ++i) EXPECT_EQ(quads[i], int(i)) << "first use numbers vertices";
    for (size_t face = 0; face < 6; ++face) {
        const vec3 n = mesh.normals[quads[face * 4]];
        EXPECT_FLOAT_EQ(n.norm(), 1.0f);
        for (size_t k = 0; k < 4; ++k) {
            const int v = quads[face * 4 + k];
            EXPECT_EQ(mesh.normals[v], n);
            // Every corner lies on the face the normal points out of.
            EXPECT_FLOAT_EQ(dot(mesh.positions[v], n), 1.0f);
            EXPECT_NEAR(mesh.tangents[v].norm(), 1.0f, 1e-6f);
            // Each tangent has unit length and lies in its face's plane.
            EXPECT_NEAR(dot(mesh.tangents[v], n), 0.0f, 1e-6f);
        }
    }
    EXPECT_EQ(mesh.tex_coords[2], (vector2<float>{1, 1}));
    EXPECT_EQ(mesh.positions[0], (vec3{-1, 1, -1}));
}

TEST(ObjFile, PolygonsKeepTheirFirstFourCornersAndEveryReferenceMakesAVertex) {
    model_mesh mesh;
    ASSERT_TRUE(load_obj_file(model_fixture("pentagon.obj"), mesh));
    expect_sound_mesh(mesh);
    // Five corners make five vertices, but only the first four enter the quad list; the fifth
    // keeps its position all the same.
    EXPECT_EQ(mesh.vertex_count, 5);
    ASSERT_EQ(mesh.groups.size(), 1u);
    EXPECT_EQ(mesh.groups[0].quads, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(mesh.positions[4], (vec3{0.309f, -0.951f, 0}));

    // Faces of one or two corners still make vertices from their references, yet add no triangle
    // or quad.
    const parsed short_faces = parse_obj_text("v 0 0 0\nv 1 0 0\nf 1 2\nf 2\n");
    EXPECT_EQ(short_faces.mesh.vertex_count, 2);
    EXPECT_TRUE(short_faces.mesh.groups[0].triangles.empty());
    EXPECT_TRUE(short_faces.mesh.groups[0].quads.empty());
}

TEST(ObjFile, EqualReferencesShareAVertexAndDifferentOnesDoNot) {
    const parsed p = parse_obj_text("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\nvt 0.25 0.25\n"
                                    "vn 0 0 1\n"
                                    "f 1/1/1 2/5/1 3/3/1\n"
                                    "f 1/1/1 3/3/1 2/5/1\n"
                                    "f 4/4/1 2/6/1 3/3/1\n");
    ASSERT_EQ(p.malformed, 0);
    expect_sound_mesh(p.mesh);
    // Traced: 1/1/1, 2/5/1 and 3/3/1 become 0, 1 and 2, and the second face reuses them. 4/4/1 is
    // new (3), and 2/6/1 shares a position with vertex 1 but not its texture, so it is new too
    // (4). That makes five vertices.
    EXPECT_EQ(p.mesh.vertex_count, 5);
    EXPECT_EQ(p.mesh.groups[0].triangles, (std::vector<int>{0, 1, 2, 0, 2, 1, 3, 4, 2}));
    EXPECT_EQ(p.mesh.tex_coords[1], (vector2<float>{0.5f, 0.5f}));
    EXPECT_EQ(p.mesh.tex_coords[4], (vector2<float>{0.25f, 0.25f}));
}

TEST(ObjFile, FacesGatherByMaterialHoweverOftenTheFileSwitches) {
    const std::string library = "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";
    image_test::scratch_dir dir;
    image_test::write_bytes(dir / "colours.mtl", library);
    const parsed p = parse_obj_text("mtllib colours.mtl\n"
                                    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                    "f 1 2 3\n"  // before any usemtl
                                    "usemtl red\nf 1 2 3\n"
                                    "usemtl blue\nf 1 2 3 4\n"
                                    "usemtl red\nf 2 3 4\n"
                                    "usemtl green\nf 1 3 4\n",
                                    dir / "");
    ASSERT_EQ(p.malformed, 0);
    expect_sound_mesh(p.mesh);
    // There is one group per material index in use. -1 gathers the face before any usemtl and the
    // one under the unknown "green". Red gets both of its faces, although blue came between them.
    ASSERT_EQ(p.mesh.groups.size(), 3u);
    EXPECT_EQ(p.mesh.groups[0].material, -1);  // the early face and the unknown "green"
    EXPECT_EQ(p.mesh.groups[0].triangles.size(), 6u);
    EXPECT_EQ(p.mesh.groups[1].material, 0);
    EXPECT_EQ(p.mesh.groups[1].triangles.size(), 6u);
    EXPECT_EQ(p.mesh.groups[2].material, 1);
    EXPECT_EQ(p.mesh.groups[2].quads.size(), 4u);
    EXPECT_EQ(p.mesh.materials[1].Kd, (vec3{0, 0, 1}));

    // A library that cannot be found leaves no materials, so usemtl red matches nothing and the
    // face goes under -1.
    const parsed missing = parse_obj_text("mtllib absent.mtl\nusemtl red\nv 0 0 0\nf 1 1 1\n", dir / "");
    EXPECT_TRUE(missing.mesh.materials.empty());
    ASSERT_EQ(missing.mesh.groups.size(), 1u);
    EXPECT_EQ(missing.mesh.groups[0].material, -1);
}

TEST(ObjFile, ReferencesMayComeBeforeTheirLinesOrCountBackFromThem) {
    const parsed p = parse_obj_text("f 1//1 2//1 3//1\n"
                                    "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\n"
                                    "f -3//-1 -2//-1 -1//-1\n"
                                    "v 5 5 5\n"
                                    "f -4 -2 -1\n");
    ASSERT_EQ(p.malformed, 0);
    expect_sound_mesh(p.mesh);
    // The first face names lines that come after it and is still read. With three positions and
    // one normal, -3//-1 is 1//1, so the second face reuses vertices 0 to 2. After v 5 5 5 there
    // are four positions: -4, -2 and -1 are positions 1, 3 and 4 with no normal, which makes the
    // new vertices 3, 4 and 5.
    EXPECT_EQ(p.mesh.groups[0].triangles, (std::vector<int>{0, 1, 2, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(p.mesh.positions[3], (vec3{0, 0, 0}));
    EXPECT_EQ(p.mesh.positions[5], (vec3{5, 5, 5}));
    EXPECT_EQ(p.mesh.normals[3], (vec3{}));  // no normal given: zero
}

TEST(ObjFile, MalformedLinesAreSkippedAndTheRestIsRead) {
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    // A face with one bad reference is dropped whole, so cases like "index zero" make no vertices.
    // In "letters in a position", the refused "v 1 x 0" leaves three positions, so "f 1 2 4"
    // points past them and is the second malformed line.
    struct Case {
        const char* name;
        std::string text;
        int malformed;
        int vertex_count;
        size_t triangle_indices;
    } cases[] = {
        {"sound", square + "f 1 2 3\n", 0, 3, 3},
        {"blanks and tabs", "v  0\t0  0\nv\t1 0 0 \nv 1  1 0\n f  1 2\t3 \n", 0, 3, 3},
        {"position with w", "v 0 0 0 1\nv 1 0 0 1\nv 1 1 0 1\nf 1 2 3\n", 0, 3, 3},
        {"letters in a position", "v 0 0 0\nv 1 x 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 2 4\n", 2, 3, 3},
        {"too few values", "v 0 0\nvt 1\nvn 0 0\n" + square + "f 1 2 3\n", 3, 3, 3},
        {"overflowing position", square + "v 1e39 0 0\nf 1 2 3\n", 1, 3, 3},
        {"not finite", square + "v nan 0 0\nv 0 inf 0\nvn 0 0 -inf\nf 1 2 3\n", 3, 3, 3},
        {"index past the end", square + "f 1 2 5\nf 1 2 3\n", 1, 3, 3},
        {"index zero", square + "f 0 1 2\n", 1, 0, 0},
        {"counting back past the start", square + "f -5 1 2\n", 1, 0, 0},
        {"huge index", square + "f 99999999999 1 2\nf 1 2 -2147483648\n", 2, 0, 0},
        {"letters as a reference", square + "f 1/a/1 2 3\nf x 2 3\n", 2, 0, 0},
        {"more after a number", square + "v 1 5abc 0\nv 0x10 0 0\nvt 0 1e1x\nvn 0 0 1,\nf 1 2 3\n", 4, 3, 3},
        {"a reference with more after it or a fraction", square + "f 1 2abc 3\nf 0x1 2 3\nf 1.5 2 3\n", 3, 0,
         0},
        {"numbers as settings write them", "v 1e1 10.0 +10\nv 10. 0 0\nv 0 1 0\nf 1e0 +2 3.0\n", 0, 3, 3},
        {"no position in a reference", square + "f /1/1 2 3\nf //1 2 3\n", 2, 0, 0},
        {"texture coordinate past the end", square + "f 1/2 2/1 3/1\n", 1, 0, 0},
        {"normal past the end", square + "f 1//1 2//2 3//1\n", 1, 0, 0},
        {"empty face and material", square + "f\nusemtl\nmtllib\nf 1 2 3\n", 3, 3, 3},
        {"unknown keywords and comments", "#\n# c\n#c\no x\ng y\ns 1\nl 1 2\n" + square + "f 1 2 3\n", 0, 3,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const parsed p = parse_obj_text(c.text);
        expect_sound_mesh(p.mesh);
        EXPECT_EQ(p.malformed, c.malformed);
        EXPECT_EQ(p.mesh.vertex_count, c.vertex_count);
        size_t triangle_indices = 0;
        for (const faces& group : p.mesh.groups) triangle_indices += group.triangles.size();
        EXPECT_EQ(triangle_indices, c.triangle_indices);
    }
}

// Every line a model or its library cannot use is named with its file and line, three of them and
// a count, and the values read are those the number reader gives.
TEST(ObjFile, LinesThatCannotBeUsedAreNamedWithTheirFileAndLine) {
    image_test::scratch_dir dir;
    // In the library, Kd with 0x10 and "Ns 5abc" are refused, "illum 1e3" reads as 1000, and "Ks
    // 1e1 10.0 +10" reads as 10 for each component.
    image_test::write_bytes(dir / "m.mtl", "newmtl hull\nKd 1 0x10 0\nNs 5abc\nillum 1e3\nKs 1e1 10.0 +10\n");
    image_test::write_bytes(dir / "m.obj",
                            "mtllib m.mtl\nv 0 0 0\nv 1 5abc 0\nv 1 0 0\nv 0x10 1 0\nv 0 1 0\nvt 0 1e1x\n"
                            "usemtl hull\nf 1 2 3e0\nf 1 2 9\n");
    model_mesh mesh;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load_obj_file(dir / "m.obj", mesh));
    const std::string obj = dir / "m.obj", mtl = dir / "m.mtl";
    // Each file names at most three unusable lines, in the order they were read. The obj's fourth,
    // "f 1 2 9", appears only in the closing count, and "f 1 2 3e0" is good because 3e0 reads as
    // 3.
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        mtl + ":2: \"Kd 1 0x10 0\": \"0x10\" is not a number; three numbers r g b were expected\n" + mtl +
            ":3: \"Ns 5abc\": \"5abc\" is not a number; a number was expected\n" + obj +
            ":3: \"v 1 5abc 0\": \"5abc\" is not a number; a position \"v x y z\" was expected\n" + obj +
            ":5: \"v 0x10 1 0\": \"0x10\" is not a number; a position \"v x y z\" was expected\n" + obj +
            ":7: \"vt 0 1e1x\": \"1e1x\" is not a number; a texture coordinate \"vt u v\" was expected\n" +
            obj + ": 1 more line like these passed over\n");
    expect_sound_mesh(mesh);
    ASSERT_EQ(mesh.materials.size(), 1u);
    // Kd was refused, so it stays at the starting zero.
    EXPECT_EQ(mesh.materials[0].Kd, (vec3{}));
    EXPECT_EQ(mesh.materials[0].Ns, 18.0f);
    EXPECT_EQ(mesh.materials[0].illum, 1000);
    EXPECT_EQ(mesh.materials[0].Ks, (vec3{10, 10, 10}));
    ASSERT_EQ(mesh.groups.size(), 1u);
    // Two position lines were refused, so vertex 2 of the one good face takes the file's "v 0 1
    // 0".
    EXPECT_EQ(mesh.groups[0].triangles.size(), 3u);
    EXPECT_EQ(mesh.positions[2], (vec3{0, 1, 0}));

    // The fourth line, a face past the end of the positions, is named too once it is the only one.
    image_test::write_bytes(dir / "m.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load_obj_file(dir / "m.obj", mesh));
    // The counts in the message are those read by the time the face line is met: two positions and
    // nothing else.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              obj + ":3: the face refers past the end of the file's 2 positions, 0 texture coordinates or 0 "
                    "normals; a face of lines the file gives was expected\n");
}

// Every prefix of the cube, and 2000 copies with four bytes replaced, must still give a sound
// mesh. The fixed seed 7 repeats the same mutations on each run.
TEST(ObjFile, EveryTruncationAndMutationOfTheCubeGivesASoundMesh) {
    const std::string cube = image_test::read_bytes(model_fixture("cube.obj"));
    ASSERT_FALSE(cube.empty());
    for (size_t length = 0; length <= cube.size(); ++length) {
        const parsed p = parse_obj_text(cube.substr(0, length));
        expect_sound_mesh(p.mesh);
        // Stopping at the first failure names the cut that caused it instead of repeating the
        // failure for every later length.
        if (testing::Test::HasFailure()) FAIL() << "cut at " << length;
    }
    // These bytes change how tokens and references split: signs, digits, slashes, blanks, line
    // ends, exponent and decimal marks, a NUL and a high byte.
    const char replacements[] = {'-', '0', '9', '/', ' ', '\n', '\t', 'e', '.', '\0', '\xff'};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text = cube;
        for (int k = 0; k < 4; ++k)
            text[random() % text.size()] = replacements[random() % sizeof replacements];
        const parsed p = parse_obj_text(text);
        expect_sound_mesh(p.mesh);
        if (testing::Test::HasFailure()) FAIL() << "round " << round << ":\n" << text;
    }
}

TEST(ObjFile, TangentsFollowTheTextureMappingAndArePerpendicularToTheNormal) {
    // Each case reads one triangle and checks the tangent of its first vertex. In the slanted
    // case, the edge along s, (1,0,1), loses its part along the normal and is made unit, giving
    // (1,0,0); the normal's length of 2 does not matter. With no texture variation, the tangent
    // follows the first edge, (0,2,0) made unit. A zero normal or a triangle with no area gives a
    // zero tangent, not NaN.
    struct Case {
        const char* name;
        std::string text;
        vec3 tangent;
    } cases[] = {
        {"t varies", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n", {1, 0, 0}},
        {"only s varies", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 0\nvn 0 0 1\n", {-1, 0, 0}},
        {"no variation", "v 0 0 0\nv 0 2 0\nv 1 1 0\nvt 0 0\nvt 0 0\nvt 0 0\nvn 0 0 1\n", {0, 1, 0}},
        {"slanted, unnormalised normal",
         "v 0 0 0\nv 1 0 1\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 2\n",
         {1, 0, 0}},
        {"no normal", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 0\n", {0, 0, 0}},
        {"all corners equal", "v 1 1 1\nv 1 1 1\nv 1 1 1\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const parsed p = parse_obj_text(c.text + "f 1/1/1 2/2/1 3/3/1\n");
        expect_sound_mesh(p.mesh);
        ASSERT_EQ(p.mesh.vertex_count, 3);
        expect_near(p.mesh.tangents[0], c.tangent);
    }
}

TEST(ObjFile, OnlyObjPathsThatOpenAreRead) {
    image_test::scratch_dir dir;
    const std::string cube = image_test::read_bytes(model_fixture("cube.obj"));
    for (const char* name : {"a.obj", "b.OBJ", "c.Obj", "d.obj.txt", "e.objx", "f"})
        image_test::write_bytes(dir / name, cube);
    std::filesystem::create_directories(dir.path / "g.obj");
    struct Case {
        const char* name;
        bool read;
    } cases[] = {{"a.obj", true},   {"b.OBJ", true}, {"c.Obj", true},  {"d.obj.txt", false},
                 {"e.objx", false}, {"f", false},    {"g.obj", false}, {"absent.obj", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_info info;
        // Presetting 99 shows that a refused path leaves the info untouched.
        info.mesh.vertex_count = 99;
        EXPECT_EQ(load_obj_model(dir / c.name, info), c.read);
        EXPECT_EQ(info.mesh.vertex_count, c.read ? 24 : 99);
    }
}

// get_index3 turns a one-based or negative reference into zero-based indices, where read gives how
// many positions, texture coordinates and normals exist: 10, 20 and 30. So -1 of 10 is 9 and -20
// of 20 is 0, while -11 and -21 reach past the start and are refused. A missing part gives -1, and
// parts after the third are ignored.
TEST(ObjFile, ReferencePieces) {
    const index3 read{10, 20, 30};
    struct Case {
        const char* token;
        bool ok;
        index3 index;
    } cases[] = {
        {"7/3/5", true, {6, 2, 4}},
        {"7//5", true, {6, -1, 4}},
        {"7/3", true, {6, 2, -1}},
        {"7", true, {6, -1, -1}},
        {"-1/-20/-30", true, {9, 0, 0}},
        {"7/3/5/9", true, {6, 2, 4}},
        {"+7", true, {6, -1, -1}},
        {"0", false, {}},
        {"-11", false, {}},
        {"7/-21", false, {}},
        {"7/x", false, {}},
        {"7/3/-", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        index3 index{-9, -9, -9};
        ASSERT_EQ(get_index3(c.token, read, index), c.ok);
        if (c.ok)
            EXPECT_EQ(index, c.index);
        else
            EXPECT_EQ(index, (index3{-9, -9, -9}));
    }
}

}  // namespace
