/*
 * Draws the textured unit sphere in immediate mode. The step comes from the current model-view
 * matrix, emit_sphere_strips produces the strips, and gl_sphere_sink sends each vertex as texture
 * coordinate, normal and position. When texture unit 0 or 1 has a 2-D texture with anisotropy
 * above 1, the strips go through edge_on_quad_splitter. That sets those units to the plain filter
 * for runs of nearly edge-on quads and back to their recorded anisotropy elsewhere, and it is
 * restored at the end. The trigonometric tables are built on first use and then shared.
 */
#include "gfx/sphere_drawing.h"

#include <GL/glew.h>

#include <cmath>

#include "core/angle_units.h"

namespace {

// This 3-degree step is used for spheres of apparent radius pi/4 or more, and for views from
// inside.
constexpr int inside_step = 3;

sphere_tables make_sphere_tables() {
    sphere_tables t;
    // There are entries for 0 to 180 inclusive, because the lower edge of the last band indexes
    // lat + step = 180.
    for (int i = 0; i <= 180; ++i) {
        const float angle = float(i * DEG_TO_RAD);
        t.cos_lat[i] = std::cos(angle);
        t.sin_lat[i] = std::sin(angle);
    }
    // Entries run to 360 inclusive because the longitude loop ends on 360 to close each strip.
    for (int j = 0; j <= 360; ++j) {
        const float angle = float(j * DEG_TO_RAD);
        t.cos_lon[j] = std::cos(angle);
        t.sin_lon[j] = std::sin(angle);
    }
    return t;
}

struct gl_sphere_sink {
    void begin_strip() { glBegin(GL_TRIANGLE_STRIP); }
    void vertex(const sphere_vertex& v) {
        // The texture coordinate and normal are set first, because glVertex takes the current
        // attributes.
        glTexCoord2f(v.u, v.v);
        glNormal3fv(v.normal);
        glVertex3fv(v.position);
    }
    void end_strip() { glEnd(); }
};

// A body's map and its normal map.
constexpr int SPHERE_TEXTURE_UNITS = 2;

// The units whose bound 2-D texture filters anisotropically, and their most samples; quads seen
// nearly edge-on are filled with the plain filter of those textures, restored afterwards.
struct plain_filter_on_edge_on_quads : gl_sphere_sink {
    GLenum units[SPHERE_TEXTURE_UNITS] = {};
    float most[SPHERE_TEXTURE_UNITS] = {};
    int count = 0;
    GLint active = GL_TEXTURE0;

    plain_filter_on_edge_on_quads() {
        // Without the extension, count stays 0 and drawing takes the direct path.
        if (!GLEW_EXT_texture_filter_anisotropic) return;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        for (int k = 0; k < SPHERE_TEXTURE_UNITS; ++k) {
            glActiveTexture(GLenum(GL_TEXTURE0 + k));
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            float samples = 1;
            // An unbound unit, or one at 1 sample, keeps samples at 1 and is skipped.
            if (bound) glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &samples);
            if (samples <= 1) continue;
            units[count] = GLenum(GL_TEXTURE0 + k);
            most[count++] = samples;
        }
        // The caller's active unit is put back after the probing.
        glActiveTexture(GLenum(active));
    }
    void edge_on(bool seen_edge_on) {
        for (int k = 0; k < count; ++k) {
            glActiveTexture(units[k]);
            // Edge-on runs get 1 sample, the plain filter; the others get back the anisotropy
            // recorded for that unit.
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, seen_edge_on ? 1.0f : most[k]);
        }
        if (count) glActiveTexture(GLenum(active));
    }
};

int current_sphere_step() {
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    return sphere_step_for_view(modelview);
}

}  // namespace

const sphere_tables& get_sphere_tables() {
    static const sphere_tables tables = make_sphere_tables();
    return tables;
}

int sphere_step_for_apparent_radius(float alpha) {
    if (alpha >= 0.7853982f) return inside_step;
    // Kept in floating point: l grows without bound as the sphere shrinks.
    const double l = std::trunc(0.19634954631328583 / alpha);
    if (l > 85) return 60;
    if (l > 45) return 45;
    if (l > 30) return 30;
    if (l > 20) return 20;
    if (l > 15) return 15;
    if (l > 10) return 10;
    if (l > 5) return 5;
    if (l == 5) return 4;
    return 3;
}

int sphere_step_for_view(const double m[16]) {
    // d2 is the squared distance of the centre from the eye, and r2 is the squared length of the
    // first column. A NaN difference also fails the test and gives 0.
    const double d2 = m[12] * m[12] + m[13] * m[13] + m[14] * m[14];
    const double r2 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    if (!(d2 - r2 > 0)) return 0;
    // asin(r / d) is the angle the sphere's edge makes with its centre as seen from the eye. For
    // example, r = 1 and d = 100 give about 0.01, so the step is 15.
    return sphere_step_for_apparent_radius(std::asin(std::sqrt(float(r2 / d2))));
}

void draw_sphere_fixed_step(int step, bool mirrored, bool inward_normals) {
    plain_filter_on_edge_on_quads sink;
    if (sink.count == 0) {
        emit_sphere_strips(step, mirrored, inward_normals, sink);
        return;
    }
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    // The splitter needs the model-view matrix to place each quad's corners in eye space.
    edge_on_quad_splitter splitter(sink, modelview);
    emit_sphere_strips(step, mirrored, inward_normals, splitter);
    // The last run may have been edge-on, so full anisotropy is set back once the sphere is done.
    sink.edge_on(false);
}

void draw_textured_sphere_ex(bool from_inside, bool inward_normals) {
    const int step = current_sphere_step();
    // Step 0 means the eye is inside. The sphere is then drawn only when from_inside asks for it,
    // with the texture mirrored.
    if (step == 0) {
        if (from_inside) draw_sphere_fixed_step(inside_step, true, inward_normals);
        return;
    }
    draw_sphere_fixed_step(step, from_inside, inward_normals);
}

void draw_textured_sphere(const kvl_draw_struct&, bool inside) {
    // inside is passed on as inward_normals, while from_inside is false, so an eye inside the
    // sphere draws nothing.
    draw_textured_sphere_ex(false, inside);
}

void bind_sphere_texture(unsigned texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Texture 0 unbinds the map and turns 2-D texturing off.
    if (texture)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
}
