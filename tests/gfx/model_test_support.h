#pragma once
// Shared by the model tests: object text parsed from memory, fixture paths, and the invariants every
// parsed mesh keeps however broken its file was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "gfx/obj_file.h"

namespace model_test {

inline std::string model_fixture(const std::string& name) {
    return std::string(KVL_FIXTURES_DIR) + "/gfx/models/" + name;
}

inline std::string model_fixture_dir() {
    return model_fixture("");
}

struct parsed {
    model_mesh mesh;
    int malformed = 0;
};

inline parsed parse_obj_text(std::string text, const std::string& directory = model_fixture_dir()) {
    parsed out;
    FILE* stream = fmemopen(text.data(), text.size(), "r");
    if (!stream) {
        ADD_FAILURE() << "fmemopen failed";
        return out;
    }
    out.malformed = parse_obj(stream, directory, out.mesh);
    std::fclose(stream);
    return out;
}

inline bool finite(const vector3<float>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline void expect_indices_inside(const std::vector<int>& indices, size_t corners, int vertex_count) {
    EXPECT_EQ(indices.size() % corners, 0u);
    for (int i : indices) {
        EXPECT_GE(i, 0);
        EXPECT_LT(i, vertex_count);
    }
}

// Arrays sized to the vertex count, every index inside them, every group's material known or -1,
// no NaN or infinity anywhere.
inline void expect_sound_mesh(const model_mesh& mesh) {
    const size_t n = size_t(mesh.vertex_count);
    ASSERT_EQ(mesh.positions.size(), n);
    ASSERT_EQ(mesh.tex_coords.size(), n);
    ASSERT_EQ(mesh.normals.size(), n);
    ASSERT_EQ(mesh.tangents.size(), n);
    for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(finite(mesh.positions[i]) && finite(mesh.normals[i]) && finite(mesh.tangents[i]));
        ASSERT_TRUE(std::isfinite(mesh.tex_coords[i].x) && std::isfinite(mesh.tex_coords[i].y));
    }
    for (const faces& group : mesh.groups) {
        EXPECT_GE(group.material, -1);
        EXPECT_LT(group.material, int(mesh.materials.size()));
        expect_indices_inside(group.triangles, 3, mesh.vertex_count);
        expect_indices_inside(group.quads, 4, mesh.vertex_count);
    }
}

}  // namespace model_test
