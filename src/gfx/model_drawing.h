#pragma once
// Drawing of a loaded model with its materials, through the model programs or the fixed-function
// path. The caller sets up the model-view transform of the object. Every routine leaves the GL state
// as it found it (enables, blending, depth, materials, textures, program, vertex arrays, buffers).
// Main thread only, with the context current.
#include "gfx/model_mesh.h"

// Draws every group whose material is known. `light` is the direction toward the light in the
// model's own coordinates; `ambient` the ambient level. Both are used on the GLSL path only; the
// fixed path takes its light from the GL. The GLSL path is taken when `use_glsl` and the programs
// exist; a mesh without buffers (loaded after start-up) gets them on its first GLSL draw.
void draw_model(model_mesh& mesh, const vector3<float>& light, bool use_glsl, const float* ambient);
// draw_model with the "Ambient" setting of [Lighting], or with full ambient light (1).
void draw_model_with_ambient_setting(model_mesh& mesh, const vector3<float>& light, bool use_glsl);

void draw_model_fixed(const model_mesh& mesh);
void draw_group_fixed(const faces& group, const std::vector<mtl>& materials, const model_mesh& mesh);

// After draw_model has given the programs their per-draw uniforms.
void draw_groups_glsl(const model_mesh& mesh);
void draw_group_glsl(const faces& group, const std::vector<mtl>& materials,
                     const gl_buffer_set& vertex_buffers);

// Every group flat, in clip space at ((x + offset_x) scale scale_x, (y + offset_y) scale scale_y),
// coloured from the texture the caller bound on unit 0. Needs the model programs.
void draw_model_shader(model_mesh& mesh, float scale, float offset_x, float offset_y, float scale_x,
                       float scale_y);
