/*
 * Draws parsed models in one of two ways: immediate-mode fixed-function GL with material colours,
 * or shader programs fed from the mesh's vertex and element buffers. draw_model picks the way. The
 * fixed way walks the groups under a state guard. The shader way first creates buffers when
 * missing, then saves state and unbinds any vertex array. It gives all four model programs the
 * same per-draw matrices and light, and then draw_groups_glsl chooses a program per group from the
 * maps its material has. model_state_guard is the shared save-and-restore step: every public
 * drawing routine except the per-group ones and draw_groups_glsl holds one for its whole body.
 */
#include "gfx/model_drawing.h"

#include <GL/glew.h>

#include <algorithm>

#include "formats/settings.h"
#include "gfx/model_gl_resources.h"
#include "gfx/shader_program.h"
#include "gfx/shader_programs.h"

namespace {

using vec3 = vector3<float>;

// Everything the model routines change, restored when the guard ends.
class model_state_guard {
  public:
    // Pushes the enable, lighting, colour-buffer, texture and depth attribute groups plus the
    // client vertex-array state, and records the current program, so that the destructor can put
    // all three back.
    model_state_guard() {
        glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT |
                     GL_DEPTH_BUFFER_BIT);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    }
    // Restores in the reverse order of the pushes. The pushes go on the GL's attribute stacks, so
    // guards must end in the order opposite to their creation.
    ~model_state_guard() {
        glUseProgram(GLuint(program_));
        glPopClientAttrib();
        glPopAttrib();
    }
    model_state_guard(const model_state_guard&) = delete;
    model_state_guard& operator=(const model_state_guard&) = delete;

  private:
    // A GLint because glGetIntegerv writes one; 0 is the GL's "no program".
    GLint program_ = 0;
};

// The index must address an existing material: -1 fails the first test, and a group naming
// material 3 of a three-material list fails the second.
bool is_drawn(const faces& group, const std::vector<mtl>& materials) {
    return group.material >= 0 && size_t(group.material) < materials.size();
}

// Only a full set of four array buffers, as create_model_buffers makes it, counts; any other count
// is treated as no buffers at all.
bool has_vertex_buffers(const model_mesh& mesh) {
    return mesh.vertex_buffers.count() == 4;
}

void ensure_buffers(model_mesh& mesh) {
    if (!has_vertex_buffers(mesh)) create_model_buffers(mesh);
}

// Alpha is always 1; only the three colour components come from the material.
void set_material_colour(GLenum which, const vec3& colour) {
    const float rgba[] = {colour.x, colour.y, colour.z, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, which, rgba);
}

// The GL accepts shininess in 0..128 only; a larger Ns would leave the previous value in place.
void set_shininess(float ns) {
    // For example, an Ns of 200 is sent as 128 and -5 as 0.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(ns, 0.0f, 128.0f));
}

// Leaves `unit` as the active texture unit; draw_groups_glsl selects unit 0 again after the last
// group.
void bind_texture(GLenum unit, unsigned texture) {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// The textured variant also reads tex_coords through the same indices, so the mesh must hold
// texture coordinates for every indexed vertex.
void draw_fixed_faces(const faces& group, const model_mesh& mesh, bool textured) {
    if (textured)
        group.draw_immediate_textured(mesh.normals.data(), mesh.tex_coords.data(), mesh.positions.data());
    else
        group.draw_immediate(mesh.normals.data(), mesh.positions.data());
}

// Row-major 4 x 4 matrices; the GL hands out and takes column-major arrays.
struct matrix4 {
    // Element (r, c) sits at m[r * 4 + c].
    float m[16];
};

// Transposes while copying: the GL's columns[c * 4 + r] becomes rows.m[r * 4 + c], so a
// translation at columns[12..14] lands at m[3], m[7] and m[11].
matrix4 current_gl_matrix(GLenum which) {
    float columns[16];
    glGetFloatv(which, columns);
    matrix4 rows;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) rows.m[r * 4 + c] = columns[c * 4 + r];
    return rows;
}

// The plain row-by-column product, starting from zero. projection * modelview thus applies the
// model-view first to a column vector, which is how MVP is formed below.
matrix4 operator*(const matrix4& a, const matrix4& b) {
    matrix4 product{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) product.m[r * 4 + c] += a.m[r * 4 + k] * b.m[k * 4 + c];
    return product;
}

// Sets the per-draw uniforms on every model program at once, because which program each group uses
// is only decided later in draw_group_glsl. N is the upper-left 3 x 3 of the model-view matrix.
// `s` is the light direction carried by N into eye coordinates and normalised. `amb` is
// dereferenced here, so it must not be null.
void set_model_program_uniforms(const float* amb, const vec3& light) {
    const matrix4 mv = current_gl_matrix(GL_MODELVIEW_MATRIX);
    const matrix4 mvp = current_gl_matrix(GL_PROJECTION_MATRIX) * mv;
    float normal_matrix[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) normal_matrix[r * 3 + c] = mv.m[r * 4 + c];
    const float* n = normal_matrix;
    // For example, with an identity model-view and light (0, 0, 2), s is (0, 0, 1).
    const vec3 s = vec3{n[0] * light.x + n[1] * light.y + n[2] * light.z,
                        n[3] * light.x + n[4] * light.y + n[5] * light.z,
                        n[6] * light.x + n[7] * light.y + n[8] * light.z}
                       .normalized();
    for (unsigned program :
         {model_program_full, model_program_textured, model_program_normal_map, model_program_plain}) {
        use_program(program);
        set_uniform_mat4(program, "MV", mv.m);
        set_uniform_mat4(program, "MVP", mvp.m);
        set_uniform_mat3(program, "N", normal_matrix);
        set_uniform_vec3(program, "s", &s.x);
        // The sampler units 0, 1 and 2 match the units draw_group_glsl binds the diffuse, specular
        // and bump textures to.
        set_uniform_int(program, "Tex", 0);
        set_uniform_int(program, "TexSpc", 1);
        set_uniform_int(program, "TexNormal", 2);
        set_uniform_float(program, "amb", *amb);
    }
}

// Only the full program is tested; the other three are assumed to have been built with it.
bool programs_built() {
    return glsl_available && model_program_full != 0;
}

}  // namespace

// One glBegin/glEnd block per list. The normal goes before each vertex because glVertex takes the
// current normal. Indices are not range-checked against the arrays.
void faces::draw_immediate(const vector3<float>* normals, const vector3<float>* positions) const {
    const auto block = [&](GLenum mode, const std::vector<int>& indices) {
        glBegin(mode);
        for (int i : indices) {
            glNormal3fv(&normals[i].x);
            glVertex3fv(&positions[i].x);
        }
        glEnd();
    };
    // A list shorter than one whole face is not drawn. Leftover indices of an incomplete last face
    // are dropped by the GL itself.
    if (triangles.size() >= 3) block(GL_TRIANGLES, triangles);
    if (quads.size() >= 4) block(GL_QUADS, quads);
}

// The texture coordinate is sent between normal and position, also ahead of the glVertex that
// emits the vertex.
void faces::draw_immediate_textured(const vector3<float>* normals, const vector2<float>* tex_coords,
                                    const vector3<float>* positions) const {
    const auto block = [&](GLenum mode, const std::vector<int>& indices) {
        glBegin(mode);
        for (int i : indices) {
            glNormal3fv(&normals[i].x);
            glTexCoord2fv(&tex_coords[i].x);
            glVertex3fv(&positions[i].x);
        }
        glEnd();
    };
    if (triangles.size() >= 3) block(GL_TRIANGLES, triangles);
    if (quads.size() >= 4) block(GL_QUADS, quads);
}

// Each list is drawn only if it holds a whole face and its element buffer exists, which is the
// case on the GLSL path only. The count is the number of indices, read from offset 0 of the bound
// buffer as unsigned ints.
void faces::draw_elements() const {
    if (triangles.size() >= 3 && triangle_buffer.count() > 0) {
        triangle_buffer.bind(0);
        glDrawElements(GL_TRIANGLES, GLsizei(triangles.size()), GL_UNSIGNED_INT, nullptr);
    }
    if (quads.size() >= 4 && quad_buffer.count() > 0) {
        quad_buffer.bind(0);
        glDrawElements(GL_QUADS, GLsizei(quads.size()), GL_UNSIGNED_INT, nullptr);
    }
}

// With a diffuse map the material colour is white, so GL_MODULATE yields texture times lighting.
// Without one, Kd colours the lit surface and texturing is off. A specular map removes specular
// light from this first pass (black, shininess 1). The pass is drawn unblended.
void draw_group_fixed(const faces& group, const std::vector<mtl>& materials, const model_mesh& mesh) {
    const mtl& m = materials[size_t(group.material)];
    const bool diffuse_map = m.diffuse_texture != 0, specular_map = m.specular_texture != 0;
    glEnable(GL_LIGHTING);
    if (diffuse_map) {
        set_material_colour(GL_AMBIENT_AND_DIFFUSE, {1, 1, 1});
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m.diffuse_texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    } else {
        set_material_colour(GL_AMBIENT_AND_DIFFUSE, m.Kd);
        glDisable(GL_TEXTURE_2D);
    }
    if (specular_map) {
        set_material_colour(GL_SPECULAR, {});
        set_shininess(1);
    } else {
        set_material_colour(GL_SPECULAR, m.Ks);
        set_shininess(m.Ns);
    }
    glDisable(GL_BLEND);
    draw_fixed_faces(group, mesh, diffuse_map);
    // Without a specular map the single pass is the whole group.
    if (!specular_map) return;

    // The specular map is added in a second pass over the same surface: under GL_LESS its equal
    // depths would hide it.
    set_material_colour(GL_AMBIENT_AND_DIFFUSE, {});
    // The second pass is specular light only, with the material's Ns. It is modulated by the
    // specular texture and added onto the first pass by ONE, ONE blending.
    set_material_colour(GL_SPECULAR, {1, 1, 1});
    set_shininess(m.Ns);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m.specular_texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Starts at GL_LESS in case the query writes nothing. Only GL_LESS is relaxed to GL_LEQUAL;
    // any other depth test is kept, and the queried value is put back after the pass.
    GLint depth_func = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depth_func);
    if (depth_func == GL_LESS) glDepthFunc(GL_LEQUAL);
    draw_fixed_faces(group, mesh, true);
    glDepthFunc(GLenum(depth_func));
    // Leaves the usual alpha blend function; for draw_model_fixed the guard restores the caller's
    // blend state regardless.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void draw_model_fixed(const model_mesh& mesh) {
    const model_state_guard guard;
    // glTexCoord feeds unit 0 only.
    glActiveTexture(GL_TEXTURE0);
    // Groups whose material is unknown are skipped.
    for (const faces& group : mesh.groups)
        if (is_drawn(group, mesh.materials)) draw_group_fixed(group, mesh.materials, mesh);
}

// Chooses the program from the maps: diffuse and bump give the full program, diffuse alone the
// textured one, bump alone the normal-map one, neither the plain one. Positions always feed
// attribute 0. The mapped programs also take texture coordinates and normals, plus tangents only
// with a bump map. The plain program takes the normal buffer (3 floats each) as its second
// attribute.
void draw_group_glsl(const faces& group, const std::vector<mtl>& materials,
                     const gl_buffer_set& vertex_buffers) {
    const mtl& m = materials[size_t(group.material)];
    const bool diffuse_map = m.diffuse_texture != 0, normal_map = m.bump_texture != 0;
    vertex_buffers.set_attribute(0, 0, 3, GL_FLOAT, false, 0, 0);
    unsigned program;
    if (diffuse_map || normal_map) {
        vertex_buffers.set_attribute(1, 1, 2, GL_FLOAT, false, 0, 0);
        vertex_buffers.set_attribute(2, 2, 3, GL_FLOAT, false, 0, 0);
        if (normal_map) vertex_buffers.set_attribute(3, 3, 3, GL_FLOAT, false, 0, 0);
        program = diffuse_map ? (normal_map ? model_program_full : model_program_textured)
                              : model_program_normal_map;
    } else {
        vertex_buffers.set_attribute(1, 2, 3, GL_FLOAT, false, 0, 0);
        program = model_program_plain;
    }
    use_program(program);
    set_uniform_float(program, "Ns", m.Ns);
    // With a diffuse map the colours come from the textures. A specular_texture of 0 binds no
    // texture to unit 1. Kd and Ks are sent only when there is no diffuse map.
    if (diffuse_map) {
        bind_texture(GL_TEXTURE0, m.diffuse_texture);
        bind_texture(GL_TEXTURE1, m.specular_texture);
    } else {
        set_uniform_vec3(program, "Kd", &m.Kd.x);
        set_uniform_vec3(program, "Ks", &m.Ks.x);
    }
    if (normal_map) bind_texture(GL_TEXTURE2, m.bump_texture);
    // draw_elements uses the element buffers made by create_buffers; with no buffers it draws
    // nothing.
    group.draw_elements();
}

void draw_groups_glsl(const model_mesh& mesh) {
    // Without the four array buffers no group is drawn, since the attributes would have nowhere to
    // read from.
    if (!has_vertex_buffers(mesh)) return;
    for (const faces& group : mesh.groups)
        if (is_drawn(group, mesh.materials)) draw_group_glsl(group, mesh.materials, mesh.vertex_buffers);
    // bind_texture may have left unit 1 or 2 active.
    glActiveTexture(GL_TEXTURE0);
}

// `light` and `ambient` are read only on the GLSL path. Buffers are created before the guard, so
// their binding changes happen outside it; create_model_buffers unbinds its buffers itself.
void draw_model(model_mesh& mesh, const vector3<float>& light, bool use_glsl, const float* ambient) {
    if (!use_glsl || !programs_built()) {
        draw_model_fixed(mesh);
        return;
    }
    ensure_buffers(mesh);
    const model_state_guard guard;
    glBindVertexArray(0);  // the attributes below must not land in a vertex array of the caller
    set_model_program_uniforms(ambient, light);
    draw_groups_glsl(mesh);
}

// The setting is passed by address, so its value at the time of the draw is used.
void draw_model_with_ambient_setting(model_mesh& mesh, const vector3<float>& light, bool use_glsl) {
    draw_model(mesh, light, use_glsl, &global_settings.lighting.ambient);
}

// Feeds positions and texture coordinates to flat_texture_program. Every group is drawn, including
// those whose material is unknown, because no material is looked at. programs_built is the
// condition for drawing even though the model programs themselves go unused.
void draw_model_shader(model_mesh& mesh, float scale, float offset_x, float offset_y, float scale_x,
                       float scale_y) {
    if (!programs_built()) return;
    ensure_buffers(mesh);
    const model_state_guard guard;
    glBindVertexArray(0);
    const float offset[] = {offset_x, offset_y};
    mesh.vertex_buffers.set_attribute(0, 0, 3, GL_FLOAT, false, 0, 0);
    mesh.vertex_buffers.set_attribute(1, 1, 2, GL_FLOAT, false, 0, 0);
    use_program(flat_texture_program);
    set_uniform_float(flat_texture_program, "scale", scale);
    set_uniform_vec2(flat_texture_program, "offset", offset);
    set_uniform_float(flat_texture_program, "scl_x", scale_x);
    set_uniform_float(flat_texture_program, "scl_y", scale_y);
    for (const faces& group : mesh.groups) group.draw_elements();
}
