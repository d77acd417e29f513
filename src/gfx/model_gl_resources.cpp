/*
 * Creates the GL buffers of meshes and loads their material textures. create_model_buffers fills a
 * four-buffer array set from the mesh's vertex arrays, then has every group make its element
 * buffers. load_model_list_gl_resources repeats this for the whole model list with the texture
 * cache pointed at the spacecraft directory, and points the cache back afterwards.
 * init_model_gl_resources builds the model programs first and ends the process if they fail.
 */
#include "gfx/model_gl_resources.h"

#include <GL/glew.h>

#include <cstdlib>

#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/shader_programs.h"
#include "gfx/texture_cache.h"

namespace {

// draw_elements hands the int index lists to the GL as GL_UNSIGNED_INT, which requires the two
// types to share a size.
static_assert(sizeof(int) == sizeof(GLuint), "index lists go to the GL as they are");

template <typename T>
void upload_vertices(const gl_buffer_set& buffers, int i, const std::vector<T>& values) {
    // The byte size is the element count times sizeof(T); an empty vector uploads zero bytes.
    buffers.upload(i, values.size() * sizeof(T), values.data(), GL_STATIC_DRAW);
}

void create_element_buffer(gl_buffer_set& buffer, const std::vector<int>& indices) {
    buffer.create(GL_ELEMENT_ARRAY_BUFFER, 1);
    buffer.upload(0, indices.size() * sizeof(int), indices.data(), GL_STATIC_DRAW);
}

unsigned load_model_texture(const std::string& file_name) {
    // An empty name gives 0 (no texture) without a cache lookup.
    if (file_name.empty()) return 0;
    return load_texture_file(file_name, global_settings.performance.texture_reduction, true);
}

}  // namespace

void faces::create_buffers() {
    if (triangles.size() >= 3) create_element_buffer(triangle_buffer, triangles);
    if (quads.size() >= 4) create_element_buffer(quad_buffer, quads);
    // Leaves no element buffer bound afterwards.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void faces::delete_buffers() {
    triangle_buffer.release();
    quad_buffer.release();
}

void create_model_buffers(model_mesh& mesh) {
    mesh.vertex_buffers.create(GL_ARRAY_BUFFER, 4);
    upload_vertices(mesh.vertex_buffers, 0, mesh.positions);
    upload_vertices(mesh.vertex_buffers, 1, mesh.tex_coords);
    upload_vertices(mesh.vertex_buffers, 2, mesh.normals);
    upload_vertices(mesh.vertex_buffers, 3, mesh.tangents);
    // Leaves no array buffer bound afterwards.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (faces& group : mesh.groups) group.create_buffers();
}

void delete_model_buffers(model_mesh& mesh) {
    mesh.vertex_buffers.release();
    for (faces& group : mesh.groups) group.delete_buffers();
}

void mtl::load_textures() {
    diffuse_texture = load_model_texture(map_Kd);
    specular_texture = load_model_texture(map_Ks);
    bump_texture = load_model_texture(bump);
}

void model_mesh::load_textures() {
    for (mtl& material : materials) material.load_textures();
}

void load_model_list_gl_resources(bool with_buffers) {
    // The texture cache loads from its current directory, so model textures are looked up in the
    // spacecraft directory until it is reset below.
    global_texture_cache.directory = directories[DIR_SPACECRAFT];
    for (model_info& model : model_list) {
        if (with_buffers) create_model_buffers(model.mesh);
        model.mesh.load_textures();
    }
    global_texture_cache.directory = directories[DIR_TEXTURES];
}

void init_model_gl_resources() {
    // build_model_programs has already said which program failed.
    if (glsl_available && !build_model_programs()) std::exit(-1);
    load_model_list_gl_resources(glsl_available);
}
