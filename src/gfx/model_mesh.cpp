/*
 * Defines the model list and the sizing and clearing of a mesh's arrays.
 */
#include "gfx/model_mesh.h"

std::vector<model_info> model_list;

void model_mesh::allocate(int n) {
    vertex_count = n;
    positions.assign(size_t(n), {});
    tex_coords.assign(size_t(n), {});
    normals.assign(size_t(n), {});
    tangents.assign(size_t(n), {});
}

void model_info_destroy(model_mesh& mesh) {
    // Assigning a default mesh empties every vector and sets vertex_count back to 0.
    mesh = model_mesh{};
}
