/*
 * Sets the fixed-function look of a minor body that has a built-in row. The row's colour index
 * gives a black-body colour, multiplied by the row's albedo, or by 1 when body number 1 has its
 * texture. That colour becomes diffuse and ambient, and lighting, culling, depth and normalising
 * are switched on.
 */
#include "solar/small_body_material.h"

#include <GL/glew.h>

#include "core/small_body_records.h"
#include "core/special_small_bodies.h"
#include "deepsky/blackbody.h"
#include "gfx/srgb_tables.h"
#include "solar/solar_textures.h"

namespace {

constexpr int CERES_NUMBER = 1;

}  // namespace

const special_small_body* builtin_row_of(const small_object& body) {
    const auto rows = special_small_bodies();
    // A negative or out-of-range row index means no built-in row.
    if (body.builtin_row < 0 || body.builtin_row >= int(rows.size())) return nullptr;
    return &rows[size_t(body.builtin_row)];
}

std::array<float, 3> small_body_color(double color_index) {
    // Colour index 0.73 gives 7300 / 1.46 = 5000 K; larger indices give lower temperatures.
    const float temperature = float(7300 / (color_index + 0.73));
    const vector3<float> rgb = xyz_to_linear_srgb(blackbody_xyz(temperature));
    float c[3] = {rgb.x, rgb.y, rgb.z};
    color_linear_to_srgb(c);
    return {c[0], c[1], c[2]};
}

void set_small_body_material(int index) {
    if (!small_objects.contains(index)) return;
    const special_small_body* row = builtin_row_of(small_objects[index]);
    if (!row) return;
    // A texture that failed to load is 0: the body then keeps its albedo colour.
    float c = float(row->albedo);
    // The texture is made ready before its handle is tested.
    if (small_objects[index].number == CERES_NUMBER) ensure_minor_planet_texture();
    if (small_objects[index].number == CERES_NUMBER && minor_planet_texture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, minor_planet_texture);
        // On the texture, the albedo is dropped and the texture supplies the shading.
        c = 1;
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    const std::array<float, 3> rgb = small_body_color(row->color_index);
    const GLfloat color[4] = {c * rgb[0], c * rgb[1], c * rgb[2], 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, body_specular_color);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
}
