/*
 * Puts the shared meshes into GL. Each build function makes its arrays with the geometry
 * functions. upload_mesh then copies them into static buffers and records the attribute layout and
 * element buffer in a vertex array. The buffers collect in mesh_buffers until
 * release_shared_meshes deletes them, together with every vertex array. Rebuilding a mesh releases
 * its old vertex array, but the buffers from earlier builds stay listed until that release.
 */
#include "gfx/shared_meshes.h"

#include <GL/glew.h>

#include <vector>

#include "gfx/gl_buffer_set.h"

gl_vertex_array sphere_vertex_arrays[SPHERE_MESH_LEVELS];
gl_vertex_array ring_vertex_array;

namespace {

// The buffers behind the vertex arrays, kept so that release_shared_meshes can delete them.
std::vector<gl_buffer_set> mesh_buffers;

// This is a template so that sphere texture coordinates (pairs) and band coordinates (single
// floats) share one path. Byte sizes come from the element size times the count.
template <typename Vertices, typename TexCoords>
void upload_mesh(gl_vertex_array& vertex_array, const Vertices& positions, const TexCoords& tex_coords,
                 int tex_components, const std::vector<std::uint16_t>& indices) {
    // Buffer 0 of attributes holds the positions and buffer 1 the texture coordinates, as the
    // uploads below show.
    gl_buffer_set attributes, elements;
    attributes.create(GL_ARRAY_BUFFER, 2);
    attributes.upload(0, positions.size() * sizeof(positions[0]), positions.data(), GL_STATIC_DRAW);
    attributes.upload(1, tex_coords.size() * sizeof(tex_coords[0]), tex_coords.data(), GL_STATIC_DRAW);
    elements.create(GL_ELEMENT_ARRAY_BUFFER, 1);

    // Releasing first means a rebuild replaces the vertex array rather than creating a second one
    // over it.
    vertex_array.release();
    vertex_array.create();
    vertex_array.bind();
    attributes.set_attribute(0, 0, 3, GL_FLOAT, false, 0, 0);
    attributes.set_attribute(1, 1, tex_components, GL_FLOAT, false, 0, 0);
    // The element buffer is uploaded while the vertex array is bound, so its binding becomes part
    // of that array's state and is restored with it when drawing.
    elements.upload(0, indices.size() * sizeof(indices[0]), indices.data(), GL_STATIC_DRAW);
    gl_vertex_array::unbind();
    // Fixed-function drawing from client arrays needs no buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    mesh_buffers.push_back(std::move(attributes));
    mesh_buffers.push_back(std::move(elements));
}

}  // namespace

void build_sphere_mesh(int n, gl_vertex_array& vertex_array) {
    const sphere_geometry mesh = make_sphere_geometry(n);
    upload_mesh(vertex_array, mesh.positions, mesh.tex_coords, 2, mesh.indices);
}

void build_all_sphere_meshes() {
    // Level 0 is the 256-point sphere and level 5 the 8-point one.
    for (int level = 0; level < SPHERE_MESH_LEVELS; ++level)
        build_sphere_mesh(sphere_mesh_points(level), sphere_vertex_arrays[level]);
}

void build_ring_band_mesh(float inner, float outer) {
    const ring_band_geometry band = make_ring_band_geometry(inner, outer);
    upload_mesh(ring_vertex_array, band.positions, band.tex_coords, 1, band.indices);
}

void release_shared_meshes() {
    for (gl_vertex_array& vertex_array : sphere_vertex_arrays) vertex_array.release();
    ring_vertex_array.release();
    // Clearing the list after deletion means a later build starts a fresh list.
    for (gl_buffer_set& buffers : mesh_buffers) buffers.release();
    mesh_buffers.clear();
}
