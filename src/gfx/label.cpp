#include "gfx/label.h"

#include <GL/glew.h>

#include <mutex>
#include <stdexcept>

#include "core/overlay_distances.h"
#include "formats/key_groups.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/gfx_services.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"

std::vector<kvl_label> labels;

namespace {

// The space-view fade of direction labels: out between 400 and 1000 AU of camera distance.
float direction_label_fade(double camera_distance) {
    constexpr double start = OVERLAY_FADE_DIST, end = OVERLAY_HIDE_DIST;
    return camera_distance > start ? float(1 - (camera_distance - start) / (end - start)) : 1.0f;
}

// The radius at which direction labels stand in the space view, from the display scale.
double direction_label_radius() {
    const kvl_settings& s = global_settings;
    const double screen_factor = s.configuration.screen_w / 180.0 * 2000;
    if (screen_factor == 0) return 0;
    return s.configuration.far_z * 0.5 * gfx_calls.display_scale() / screen_factor;
}

}  // namespace

bool hidden_inside_sphere(const kvl_draw_struct& context, const vector3<double>& position) {
    const double r2 = double(context.sky_eye_ratio) * context.sky_eye_ratio - 1;
    return r2 > 0 && (context.sky_eye_shift + position).norm2() < r2;
}

namespace {

kvl_label label_from(const label_spec& spec) {
    kvl_label label;
    label.name = spec.name;
    label.owner = spec.owner;
    label.color_key = spec.color_key;
    label.color_index = resolve_color_index(spec.color_key);
    label.apparent_size_factor = spec.apparent_size_factor;
    label.text_scale = spec.text_scale;
    label.offset_factor = spec.offset_factor;
    label.angle = spec.angle;
    return label;
}

}  // namespace

label_spec object_name_label(const std::string& name, int owner, float offset_factor, float angle) {
    return {name, owner, "NameObject", 1, global_settings.color.object_name_size, offset_factor, angle, true};
}

int add_label(const label_spec& spec) {
    const std::lock_guard lock(scene_lock());
    kvl_label label = label_from(spec);
    const int index = int(labels.size());
    label.object =
        gfx_calls.register_object(label_scene_object(index, spec.object_flag), label_scene_key(spec.name));
    labels.push_back(std::move(label));
    return index;
}

int add_label(const std::string& name, int owner, const std::string& color_key, float apparent_size_factor,
              float text_scale, float offset_factor, float angle, bool object_flag) {
    return add_label(
        {name, owner, color_key, apparent_size_factor, text_scale, offset_factor, angle, object_flag});
}

int refill_label(int index, const label_spec& spec) {
    const std::lock_guard lock(scene_lock());
    if (index < 0 || size_t(index) >= labels.size()) return -1;
    kvl_label& label = labels[size_t(index)];
    const int object = label.object;
    label = label_from(spec);
    label.object = object;
    return object;
}

kvl_object label_scene_object(int index, bool object_flag) {
    return kvl_object(label_object_kind, index, 0, object_flag ? 1 : 0);
}

std::string label_scene_key(const std::string& name) {
    return "LABEL_" + name;
}

int erase_label(int index) {
    const std::lock_guard lock(scene_lock());
    if (index < 0 || size_t(index) >= labels.size()) return -1;
    kvl_label& label = labels[size_t(index)];
    const int object = label.object;
    label.object = -1;
    label.owner = -1;
    return object;
}

void resolve_label_colors() {
    const std::lock_guard lock(scene_lock());
    for (kvl_label& label : labels) label.color_index = resolve_color_index(label.color_key);
}

void apply_color_list(const std::vector<key_color_pair>& list) {
    const std::lock_guard lock(scene_lock());
    if (!global_settings.network.sync_colors) return;
    clear_color_table();
    for (const key_color_pair& pair : list) set_named_color(pair);
    resolve_label_colors();
}

float label_fade(const kvl_draw_struct& context, const vector3<float>& position, float fade_near,
                 float fade_far) {
    const double v = context.view_scale;
    if (fade_far > v) return fade_far > fade_near ? float((v - fade_near) / (fade_far - fade_near)) : 0.0f;
    const vector3<double> p = widened(position);
    const double distance = (p - context.eye_position).norm();
    const double m = global_settings.configuration.fade_angle_factor * FADE_ANGLE;
    if (distance == 0) return 1;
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
    if (!(placement.fade > 0)) return placement;
    const vector3<double> p = widened(position);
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

RGBAf color_of_key(const std::string& color_key) {
    const std::lock_guard lock(scene_lock());
    return color_at(get_color_index(color_key));
}

RGBAf label_color_of_key(const std::string& color_key) {
    try {
        return color_of_key(color_key);
    } catch (const std::invalid_argument&) {
        return {1, 0, 0, 1};
    }
}

void draw_collection_label(const kvl_draw_struct& context, const std::string& collection,
                           const std::string& entry, const std::string& color_key) {
    asterism_label label;
    if (!gfx_calls.find_asterism_label(collection, entry, label) || label.key.empty()) return;
    draw_label_3d(context, label.key, label.position, label.in_space, label.fade_near, label.fade_far,
                  label_color_of_key(color_key));
}

void draw_selection_labels(const kvl_draw_struct& context, const std::string& selection_key,
                           const std::string& color_key) {
    std::string collection, group_name;
    if (!gfx_calls.find_asterism_collection(selection_key, collection, group_name)) return;
    const std::lock_guard lock(scene_lock());  // the group stays as it is while it is walked
    const key_group* entries = nullptr;
    try {
        entries = &get_key_group(group_name);
    } catch (const std::out_of_range&) {
        return;  // a collection whose key group does not exist labels nothing
    }
    for (const std::string& entry : *entries) draw_collection_label(context, collection, entry, color_key);
}

void draw_collection_lines(const kvl_draw_struct& context, const std::string& collection,
                           const std::string& entry, const void* pass_through, float line_width,
                           const std::string& color_key, bool flag) {
    asterism_label label;
    if (!gfx_calls.find_asterism_label(collection, entry, label)) return;
    gfx_calls.draw_asterism_lines(context, collection, entry, pass_through,
                                  line_width * label.line_width_factor, label_color_of_key(color_key), flag);
}

void draw_outline_by_color_key(const kvl_draw_struct& context, const std::string& outline_name,
                               const std::string& color_key, const void* pass_through) {
    gfx_calls.draw_constellation_illustration_outline(context, outline_name, label_color_of_key(color_key),
                                                      pass_through);
}
