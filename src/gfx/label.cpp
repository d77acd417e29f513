/*
 * Keeps the global label list, whose positions are the indices the labels' scene objects carry,
 * and changes it under the scene lock. Labels are built from a label_spec with their colour index
 * looked up. Refilling and erasing keep each entry in place, so indices never shift. A replaced
 * colour table makes every label look its index up again.
 */
#include "gfx/label.h"

#include <mutex>
#include <stdexcept>

#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/kvl_draw_struct.h"

std::vector<kvl_label> labels;

bool hidden_inside_sphere(const kvl_draw_struct& context, const vector3<double>& position) {
    // The sphere's squared radius is ratio² - 1, e.g. ratio 2 gives 3; a ratio of 1 or less hides
    // nothing.
    const double r2 = double(context.sky_eye_ratio) * context.sky_eye_ratio - 1;
    return r2 > 0 && (context.sky_eye_shift + position).norm2() < r2;
}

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

label_spec object_name_label(const std::string& name, int owner, float offset_factor, float angle) {
    // In label_spec order: colour key "NameObject", size factor 1, then the settings' text scale.
    return {name, owner, "NameObject", 1, global_settings.color.object_name_size, offset_factor, angle, true};
}

int refill_label(int index, const label_spec& spec) {
    const std::lock_guard lock(scene_lock());
    if (index < 0 || size_t(index) >= labels.size()) return -1;
    kvl_label& label = labels[size_t(index)];
    // Kept aside because label_from leaves object at its default.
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
    // Returning before the clear keeps the local table whole when syncing is off.
    if (!global_settings.network.sync_colors) return;
    clear_color_table();
    for (const key_color_pair& pair : list) set_named_color(pair);
    resolve_label_colors();
}

RGBAf color_of_key(const std::string& color_key) {
    const std::lock_guard lock(scene_lock());
    return color_at(get_color_index(color_key));
}

RGBAf label_color_of_key(const std::string& color_key) {
    try {
        return color_of_key(color_key);
    } catch (const std::invalid_argument&) {
        // A missing key is drawn opaque red rather than aborting the draw.
        return {1, 0, 0, 1};
    }
}
