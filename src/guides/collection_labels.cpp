/*
 * Places and draws the 3D labels and lines of asterism collections. place_label picks a position
 * and fade from the view mode and from whether the label stands in space or as a direction.
 * draw_label_3d turns that into a GL translation, a size that follows distance, and a centred text
 * looked up in the UI string table. The collection functions read label data by copy and walk a
 * collection's key group under the scene lock.
 */
#include "guides/collection_labels.h"

#include <GL/glew.h>

#include <mutex>
#include <stdexcept>

#include "core/overlay_distances.h"
#include "formats/key_groups.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "guides/asterism_commands.h"
#include "guides/sky_lines.h"
#include "scene/navigation.h"

namespace {

// The space-view fade of direction labels: out between 400 and 1000 AU of camera distance.
float direction_label_fade(double camera_distance) {
    constexpr double start = OVERLAY_FADE_DIST, end = OVERLAY_HIDE_DIST;
    // Example: a camera halfway between the two distances gives 0.5; past the hide distance the
    // value would go negative, but place_label returns before calling this there.
    return camera_distance > start ? float(1 - (camera_distance - start) / (end - start)) : 1.0f;
}

// The radius at which direction labels stand in the space view, from the display scale.
double direction_label_radius() {
    const kvl_settings& s = global_settings;
    const double screen_factor = s.configuration.screen_w / 180.0 * 2000;
    // A zero screen width would divide by zero, so it gives radius 0; a screen width of 1800 gives
    // a factor of 20000.
    if (screen_factor == 0) return 0;
    return s.configuration.far_z * 0.5 * display_scale() / screen_factor;
}

}  // namespace

float label_fade(const kvl_draw_struct& context, const vector3<float>& position, float fade_near,
                 float fade_far) {
    const double v = context.view_scale;
    // While the view scale is below fade_far the label ramps in linearly: fade_near 1, fade_far 3
    // and view scale 2 give 0.5, and equal fade values give 0.
    if (fade_far > v) return fade_far > fade_near ? float((v - fade_near) / (fade_far - fade_near)) : 0.0f;
    const vector3<double> p = widened(position);
    const double distance = (p - context.eye_position).norm();
    const double m = global_settings.configuration.fade_angle_factor * FADE_ANGLE;
    if (distance == 0) return 1;
    // a is the label's distance from the origin over its distance from the eye; below m the fade
    // falls with the fourth power, so a at half of m gives 0.0625.
    const double a = p.norm() / distance;
    if (a >= m) return 1;
    const double ratio = a / m;
    return float(ratio * ratio * ratio * ratio);
}

label_placement place_label(const kvl_draw_struct& context, const vector3<float>& position, bool in_space,
                            float fade_near, float fade_far) {
    label_placement placement;
    double radius = 0;
    if (context.main_mode == 0) {
        radius = 0.995;
        placement.fade = 1;
    } else if (in_space) {
        placement.fade = label_fade(context, position, fade_near, fade_far);
    } else {
        if (context.origin_distance > OVERLAY_HIDE_DIST) return placement;
        radius = direction_label_radius();
        placement.fade = direction_label_fade(context.origin_distance);
    }
    // Written as !(fade > 0), so a negative or NaN fade is also hidden.
    if (!(placement.fade > 0)) return placement;
    const vector3<double> p = widened(position);
    // In the other modes a label in space is drawn relative to the eye; every other label is its
    // position scaled by the chosen radius.
    placement.position = context.main_mode != 0 && in_space ? p - context.eye_position : p * radius;
    if (context.main_mode == 0 && hidden_inside_sphere(context, placement.position)) return placement;
    placement.visible = true;
    return placement;
}

void draw_label_3d(const kvl_draw_struct& context, const std::string& text_key,
                   const vector3<float>& position, bool in_space, float fade_near, float fade_far,
                   const RGBAf& color) {
    const label_placement placement = place_label(context, position, in_space, fade_near, fade_far);
    if (!placement.visible) return;
    glColor4f(color.r, color.g, color.b, color.a * placement.fade);
    double modelview[16];
    // Read before the push and translation, so the translation column passed to toward_pos is the
    // current frame's origin in eye space.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glPushMatrix();
    glTranslated(placement.position.x, placement.position.y, placement.position.z);
    const float distance = toward_pos(context.render_camera, {modelview[12], modelview[13], modelview[14]});
    const kvl_settings& s = global_settings;
    const float size = s.color.constellation_name_size * context.label_size *
                       (distance / s.configuration.screen_z) * s.configuration.screen_w / 180;
    glScalef(size, size, size);
    {
        const std::lock_guard lock(font_lock());
        draw_text_utf8_centered(glyph_font, ui_text(text_key), true);
    }
    glPopMatrix();
}

void draw_collection_label(const kvl_draw_struct& context, const std::string& collection,
                           const std::string& entry, const std::string& color_key) {
    asterism_label label;
    if (!find_asterism_label(collection, entry, label) || label.key.empty()) return;
    draw_label_3d(context, label.key, label.position, label.in_space, label.fade_near, label.fade_far,
                  label_color_of_key(color_key));
}

void draw_selection_labels(const kvl_draw_struct& context, const std::string& selection_key,
                           const std::string& color_key) {
    std::string collection, group_name;
    if (!find_asterism_collection(selection_key, collection, group_name)) return;
    const std::lock_guard lock(scene_lock());  // the group stays as it is while it is walked
    const key_group* entries = nullptr;
    try {
        entries = &get_key_group(group_name);
    } catch (const std::out_of_range&) {
        return;  // a collection whose key group does not exist labels nothing
    }
    // find_asterism_label takes the scene lock again inside this loop, which the recursive mutex
    // allows.
    for (const std::string& entry : *entries) draw_collection_label(context, collection, entry, color_key);
}

void draw_collection_lines(const kvl_draw_struct& context, const std::string& collection,
                           const std::string& entry, const void* pass_through, float line_width,
                           const std::string& color_key, bool flag) {
    asterism_label label;
    if (!find_asterism_label(collection, entry, label)) return;
    // The caller's width is multiplied by the asterism's own LineWidth factor, which is the only
    // label data used here.
    draw_asterism_lines(context, collection, entry, pass_through, line_width * label.line_width_factor,
                        label_color_of_key(color_key), flag);
}
