/*
 * Draws one nearby galaxy per draw-list entry, either as an eye-facing atlas picture or as a
 * coloured point. For the one galaxy with a model, the image path draws the computed glow instead
 * of a picture. draw_galaxy_image takes a fade from the camera's distance to the origin and
 * replaces it with a linear fall-off beyond half the far limit. It skips the entry when the fade
 * drops below 0.01, and draws only when the apparent size measured from the current modelview
 * reaches GALAXY_MIN_APPARENT_SIZE. While the Virgo switch is on, galaxies of the Virgo group are
 * tinted green in both drawers.
 */
#include "deepsky/nearby_galaxy_drawing.h"

#include <GL/glew.h>

#include <cmath>
#include <limits>

#include "core/kvl_object.h"
#include "deepsky/galaxy_glow.h"
#include "deepsky/nearby_galaxies.h"
#include "formats/color_table.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/billboards.h"
#include "gfx/gl_resources.h"
#include "gfx/kvl_draw_struct.h"
#include "scene/navigation.h"
#include "script/switches.h"

namespace {

constexpr float VIRGO_GREEN[3] = {0.2f, 1.0f, 0.4f};
constexpr float VIRGO_POINT_FACTOR = 1.167f;
constexpr float POINT_SIZE_SCALE = 0.0012f;

bool is_virgo_marked(const nearby_galaxy2& g) {
    return g.group == VIRGO_CLUSTER_GROUP && is_switch_on(SWITCH_VIRGO_CLUSTER_MARK);
}

const nearby_galaxy2* galaxy_of(const kvl_object& entry) {
    const int i = entry.index;
    // Returns null for an index outside the table, and both drawers then draw nothing.
    return i >= 0 && size_t(i) < nearby_galaxies.size() ? &nearby_galaxies[size_t(i)] : nullptr;
}

double eye_distance_of_modelview() {
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Elements 12..14 of the column-major modelview hold its translation. After glTranslated these
    // give the galaxy centre relative to the eye, so their length is the eye distance.
    return std::sqrt(m[12] * m[12] + m[13] * m[13] + m[14] * m[14]);
}

void draw_picture(const kvl_draw_struct& context, const nearby_galaxy2& g, const kvl_object& entry, float a) {
    // Additive blending with colour (a,a,a,a) lets the fade scale the picture's brightness.
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    if (is_virgo_marked(g))
        glColor4f(VIRGO_GREEN[0], VIRGO_GREEN[1], VIRGO_GREEN[2], a);
    else
        glColor4f(a, a, a, a);
    // Facing the eye drops the frame's scale: the size goes back in GL units.
    toward_eye_pos(context.render_camera);
    // The facing step above drops the frame's scale, so the physical radius is converted back to
    // GL units and multiplied by the entry's pull-in.
    const double size = double(g.radius) * context.world_to_gl * entry.pull_in;
    glScaled(size, size, 1);
    // Each image class selects its own display list, offset from sprite_list_base.
    glCallList(sprite_list_base + unsigned(g.image_class));
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

double galaxy_distance_fade(double c) {
    // Beyond 1e9 the fade is 1e9/c, so 2e9 gives 0.5. Below 30000 it ramps linearly: 20000 gives
    // 0.5 and 10000 gives 0, and anything nearer goes negative, which the caller's 0.01 test
    // refuses.
    if (c > 1e9) return 1e9 / c;
    if (c < 30000) return 1 - (30000 - c) / 20000;
    return 1;
}

double galaxy_far_fade(double fade, double u, double f) {
    const double g = f / 2;
    // With f = 1000 the half point g is 500. At u = 750 the result is 0.5, at u = 1000 it is 0,
    // and at or below 500 the incoming fade passes through unchanged.
    return u > g ? 1 - (u - g) / (f - g) : fade;
}

double galaxy_far_limit(double scale) {
    const auto& c = global_settings.configuration;
    // For example, a screen_w of 1800 makes the divisor 1800/180 × 2000 = 20000.
    return 0.25 * double(c.far_z) * scale / (double(c.screen_w) / 180 * 2000);
}

double galaxy_apparent_size(double radius, double view_scale, double eye_distance) {
    // A non-positive or NaN distance or scale yields infinity, so the picture is drawn rather than
    // culled.
    if (!(eye_distance > 0) || !(view_scale > 0)) return std::numeric_limits<double>::infinity();
    return radius / view_scale / eye_distance * double(global_settings.configuration.screen_z) * 2000;
}

void draw_galaxy_image(const kvl_draw_struct& context, int, const kvl_object& entry, bool) {
    const nearby_galaxy2* g = galaxy_of(entry);
    if (!g) return;
    double a = galaxy_distance_fade(context.origin_distance);
    // A view scale above 2e11 hides the pictures regardless of the fade.
    if (a < 0.01 || float(context.view_scale) > 2e11f) return;
    a = galaxy_far_fade(a, entry.offset.norm(), galaxy_far_limit(current_scale()));
    if (a < 0.01) return;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, galaxy_class_texture);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(entry.offset.x, entry.offset.y, entry.offset.z);
    // The modelview is read after the translation, so it includes the entry's offset.
    const double b = galaxy_apparent_size(g->radius, context.view_scale, eye_distance_of_modelview());
    if (b >= GALAXY_MIN_APPARENT_SIZE) {
        if (g->has_model)
            draw_galaxy_model(context, entry.offset);
        else
            draw_picture(context, *g, entry, float(a));
    }
    glPopMatrix();
    // The standard alpha blend function and depth writes are restored for the passes that follow.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
}

void draw_galaxy_point(const kvl_draw_struct& context, int, const kvl_object& entry, bool) {
    const nearby_galaxy2* g = galaxy_of(entry);
    const double d2 = dot(entry.offset, entry.offset);
    // An entry at the eye is skipped, because draw_point receives its distance.
    if (!g || d2 < 1e-100) return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    float factor = 1;
    if (is_virgo_marked(*g)) {
        glColor4f(VIRGO_GREEN[0], VIRGO_GREEN[1], VIRGO_GREEN[2], entry.fade);
        factor = VIRGO_POINT_FACTOR;
    } else {
        const RGBAf& c = color_at(resolve_color_index("NearbyGalaxiesPoint"));
        glColor4f(c.r, c.g, c.b, c.a * entry.fade);
    }
    const float size = factor * global_settings.point_size.nearby_galaxies * POINT_SIZE_SCALE;
    // In per-object-axes mode the point uses the axes stored by set_galaxy_axes instead of the
    // camera's axes.
    const bool own = context.per_object_axes;
    draw_point(context, size, float(std::sqrt(d2)), entry.offset, own ? g->axis_right : context.camera_right,
               own ? g->axis_up : context.camera_up);
}
