#pragma once
// GL buffers and material textures of the loaded models. Main thread only, with the context current.
#include "gfx/model_mesh.h"

// Four array buffers (positions, texture coordinates, normals, tangents), then the element buffers
// of every group; buffers the mesh held before are deleted first.
void create_model_buffers(model_mesh& mesh);
void delete_model_buffers(model_mesh& mesh);

// With the texture cache pointed at the spacecraft directory: the buffers of every model of the
// model list (only when `with_buffers`) and the textures of its materials; then the cache points
// at the textures directory again.
void load_model_list_gl_resources(bool with_buffers);
// The model programs, buffers and material textures.
void init_model_gl_resources();
