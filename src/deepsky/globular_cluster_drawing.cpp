/*
 * Draws globular clusters for each draw-list entry, either as a cloud of glow points or, for the
 * one cluster with a member model, as that model's stars. draw_globular_cluster checks the entry
 * and fades it by view scale. A modelled cluster goes to draw_globular_cluster_stars, which thins
 * the model and draws the faint colour-class lists as quads and then the bright list as textured
 * sprites. Any other cluster is dimmed by dust along the line of sight and drawn as additive glow
 * points at the shared offsets scaled by its radius.
 */
#include "deepsky/globular_cluster_drawing.h"

#include <GL/glew.h>

#include <cmath>

#include "core/kvl_object.h"
#include "deepsky/galaxy_model.h"
#include "deepsky/globular_clusters.h"
#include "deepsky/star_sprites.h"
#include "formats/settings.h"
#include "gfx/billboards.h"
#include "gfx/kvl_draw_struct.h"
#include "scene/render_camera_setup.h"

namespace {

constexpr float GLOW_POINT_SIZE = 0.0018f;

vector3<float> narrowed(const vector3<double>& v) {
    return {float(v.x), float(v.y), float(v.z)};
}

// Adds four vertices of a diamond around p, which is relative to the eye, to the open GL_QUADS
// batch. The half-size is distance times k, so every member covers the same angle on screen. The
// diamond is skipped when p lies along the camera's up axis or the cross product is NaN, since
// then the axes cannot be normalised.
void faint_quad(const vector3<double>& p, const vector3<double>& up, double k) {
    const double r = p.norm();
    const vector3<double> u = p / r;
    const vector3<double> c = cross(u, up);
    const double cn = c.norm();
    if (!(cn > 0)) return;
    const vector3<double> e1 = c / cn, e2 = cross(e1, u);
    const double h = r * k;
    for (const vector3<double>& v : {p + e1 * h, p + e2 * h, p - e1 * h, p - e2 * h})
        glVertex3d(v.x, v.y, v.z);
}

// Reads the eye-space depth from the third row of the column-major modelview, so points behind the
// camera or nearer than near_z fail first. The point is then moved to world space and tested
// against four planes from current_planes; a positive signed distance to any of them puts it
// outside.
bool inside_pass(const kvl_draw_struct& view, const double mv[16], const vector3<double>& p) {
    const double z = -(mv[2] * p.x + mv[6] * p.y + mv[10] * p.z + mv[14]);
    if (z < global_settings.configuration.near_z) return false;
    const auto [normals, offsets] = current_planes(view);
    const vector3<double> world = p + view.eye_position;
    for (int i = 0; i < 4; ++i)
        if (dot(normals[i], world) + offsets[i] > 0) return false;
    return true;
}

// k makes each quad's half-size a fixed share of the angle screen_w spans at screen_z. Each colour
// class gets its own colour at the thinned alpha g and its own batch. Only every step-th member is
// drawn, and members at the eye itself are skipped.
void draw_faint_members(const kvl_draw_struct& view, const vector3<double>& centre, int step, float g) {
    const auto& c = global_settings.configuration;
    const double k = 0.1 / c.screen_z * c.screen_w / 180;
    const vector3<double> up = widened(view.camera_up);
    for (int cls = 0; cls < CLUSTER_CLASSES; ++cls) {
        const float* color = cluster_class_colors[cls];
        glColor4f(color[0], color[1], color[2], g);
        glBegin(GL_QUADS);
        const auto& list = cluster_model_stars[cls];
        for (size_t i = 0; i < list.size(); i += size_t(step)) {
            const vector3<double> p = centre + widened(list[i].offset);
            if (p.norm2() >= 1e-100) faint_quad(p, up, k);
        }
        glEnd();
    }
}

// The bright list sits after the colour classes, at index CLUSTER_CLASSES. The modelview is read
// once for all members. Members outside the view are culled before a sprite is built, because
// sprites are drawn one at a time.
void draw_bright_members(const kvl_draw_struct& view, const vector3<double>& centre, int step, float g) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, color_sprite_texture);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    double mv[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    const auto& list = cluster_model_stars[CLUSTER_CLASSES];
    for (size_t i = 0; i < list.size(); i += size_t(step)) {
        const vector3<double> p = centre + widened(list[i].offset);
        if (!inside_pass(view, mv, p)) continue;
        draw_cluster_star(view, narrowed(p), list[i].sprite_size, list[i].temp_class, g);
    }
}

}  // namespace

// Sizes of 1 or less are not drawn, so only members that model_star gave a larger sprite appear.
// The half-width grows with distance, which keeps the sprite's angle on screen fixed. Brightness
// comes through the grey colour under the additive blending draw_bright_members sets, with alpha
// held at 1.
void draw_cluster_star(const kvl_draw_struct& view, const vector3<float>& p, float size, int temp_class,
                       float alpha) {
    if (size <= 1) return;
    const auto& c = global_settings.configuration;
    const double w = size * (p.norm() / c.screen_z) * c.screen_w / 180 * 0.2666;
    const vector3<double> r = widened(view.camera_right) * w, u = widened(view.camera_up) * w;
    glColor4f(alpha, alpha, alpha, 1);
    draw_sprite_strip_quad(widened(p), r, u, temp_class, 16);
}

void draw_globular_cluster_stars(const kvl_draw_struct& view, const vector3<double>& centre, float fade) {
    const float a = cluster_model_alpha(fade, view.view_scale);
    if (!(a > 0)) return;
    // q compares a reference size with the pixel size. Pixels larger than 0.001 give q below 1,
    // which scales the starting alpha down. For example, a pixel size of 0.002 gives q = 0.5, so
    // the model starts at half its fade before thinning. A pixel size of 0 leaves q at 1.
    const float q = view.pixel_size > 0 ? 0.001f / view.pixel_size : 1;
    const cluster_thinning thin = thin_cluster_model(q < 1 ? a * q : a, a);
    if (thin.step <= 0) return;
    glPointSize(std::max(q, 1.0f));
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    draw_faint_members(view, centre, thin.step, thin.alpha);
    draw_bright_members(view, centre, thin.step, thin.alpha);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
}

// The entry's index must fall inside globular_clusters; otherwise nothing is drawn. The target
// cluster is never faded by scale.
void draw_globular_cluster(const kvl_draw_struct& view, int index, const kvl_object& entry, bool) {
    if (entry.index < 0 || size_t(entry.index) >= globular_clusters.size()) return;
    const globular_cluster& c = globular_clusters[size_t(entry.index)];
    const float a = cluster_glow_fade(view.view_scale, index == view.target_index);
    if (a < 0.01f) return;
    // The modelled cluster is drawn only through its member stars, never as glow.
    if (c.has_model == 1) {
        draw_globular_cluster_stars(view, entry.offset, a);
        return;
    }
    // Clusters behind an optical depth above 3 are hidden. Below that, each channel's colour is
    // multiplied by its dust transmittance, which reddens the glow.
    const float tau = calc_galactic_optical_depth(narrowed(view.eye_position), c.position, 3);
    if (tau > 3) return;
    float t[3];
    cluster_dust_transmittance(tau, t);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const float f = 0.8f * a;
    glColor3f(c.color[0] * t[0] * f, c.color[1] * t[1] * f, c.color[2] * t[2] * f);
    // The shared unit offsets are scaled by the cluster's radius and the entry's pull_in. Points
    // that land on the eye are skipped.
    const double k = c.radius * entry.pull_in;
    glBegin(GL_QUADS);
    for (const vector3<float>& o : cluster_member_offsets) {
        const vector3<double> p = entry.offset + widened(o) * k;
        if (p.norm2() < 1e-100) continue;
        draw_point_in_batch(GLOW_POINT_SIZE, float(p.norm()), p, view.camera_right, view.camera_up);
    }
    glEnd();
}
