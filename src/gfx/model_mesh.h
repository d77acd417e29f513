#pragma once
// A parsed Wavefront model: one indexed vertex array shared by the whole model, its materials, and
// one face group per material. The model list keeps every model loaded for bodies and spacecraft.
#include <compare>
#include <string>
#include <vector>

#include "core/vector.h"
#include "gfx/gl_buffer_set.h"

struct mtl {
    int illum = 0;  // kept, not used by the drawing
    vector3<float> Kd{};
    vector3<float> Ka{};  // kept, not used by the drawing
    vector3<float> Ks{};
    float Ns = 18.0f;
    std::string map_Kd, map_Ks, bump;
    unsigned int diffuse_texture = 0, specular_texture = 0, bump_texture = 0;  // 0: none

    // The three maps through the texture cache, from its current directory; 0 for an empty name or
    // a file that does not load.
    void load_textures();
};

// The faces of one material; quads stay quads.
struct faces {
    int material = -1;  // -1: the material is unknown, and the group is not drawn
    std::vector<int> triangles;
    std::vector<int> quads;
    gl_buffer_set triangle_buffer, quad_buffer;  // element buffers, made on the GLSL path only

    void add_face3(const int* v) { triangles.insert(triangles.end(), v, v + 3); }
    void add_face4(const int* v) { quads.insert(quads.end(), v, v + 4); }

    // An element buffer for each list that holds at least one whole face.
    void create_buffers();
    void delete_buffers();
    // One GL_TRIANGLES and one GL_QUADS block from the mesh arrays: normal, (texture coordinate,)
    // position per index.
    void draw_immediate(const vector3<float>* normals, const vector3<float>* positions) const;
    void draw_immediate_textured(const vector3<float>* normals, const vector2<float>* tex_coords,
                                 const vector3<float>* positions) const;
    // Binds the element buffers and draws them; programs, attributes and textures are the caller's.
    void draw_elements() const;
};

// 0-based indices into the position, texture-coordinate and normal lists of a file; -1 for absent.
struct index3 {
    int v = -1, vt = -1, vn = -1;
    auto operator<=>(const index3&) const = default;
};

struct model_mesh {
    int vertex_count = 0;
    std::vector<vector3<float>> positions;
    std::vector<vector2<float>> tex_coords;
    std::vector<vector3<float>> normals;   // as the file gives them, not normalised
    std::vector<vector3<float>> tangents;  // unit length, or zero where no direction is defined
    std::vector<mtl> materials;
    std::vector<faces> groups;  // in order of first use of their material
    // Positions, texture coordinates, normals, tangents; made on the GLSL path only.
    gl_buffer_set vertex_buffers;

    // All four arrays hold n zero vectors afterwards.
    void allocate(int n);
    void load_textures();
};

struct model_info {
    int slot_index = 0;  // the directory slot the file was taken from
    model_mesh mesh;
    float scale = 1.0f;
    vector3<float> offset{};
};

extern std::vector<model_info> model_list;

// `index` must come from the model list (no range check).
inline model_info& get_model_info(int index) {
    return model_list[size_t(index)];
}

// Frees the arrays, groups and materials; GL objects of the mesh are not deleted here.
void model_info_destroy(model_mesh& mesh);
