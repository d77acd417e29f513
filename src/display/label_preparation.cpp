/*
 * Works out whether a text entry of the draw list is shown, how large it is in scene units and how
 * faded it is. An object label must pass its owner's visibility, a star's own label mode and a
 * minimum fade. Its size is one text unit at the observer's distance, times the label's scale and
 * its text width. A subtitle is sized as a single text unit at the distance of its attached
 * object, and its fade is the subtitle window's alpha.
 */
#include "display/label_preparation.h"

#include <cmath>
#include <string>

#include "deepsky/star_services.h"
#include "display/object_label_fade.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "formats/unicode.h"
#include "gfx/label.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "guides/subtitles.h"
#include "scene/object_positions.h"
#include "scene/subtitle_objects.h"
#include "script/object_table.h"
#include "script/switches.h"

namespace {

constexpr float MIN_FADE = 0.02f;
constexpr float MIN_STAR_LABEL_WIDTH = 0.01f;

// Counts UTF-8 code points. A decode that reports no length still advances one byte, so a
// malformed byte counts as one character and the loop always ends.
int characters(const std::string& text) {
    int count = 0;
    for (size_t pos = 0; pos < text.size(); ++count) {
        int length = 1;
        utf8_decode(text.data() + pos, text.size() - pos, length);
        pos += size_t(length > 0 ? length : 1);
    }
    return count;
}

// The text length in text units; negative hides the label.
double text_width(const kvl_draw_struct& d, const kvl_label& label, const kvl_object& owner) {
    // A star label's width comes from the star services; below 0.01 it returns -1, so the caller
    // hides the label.
    if (owner.kind == OBJECT_STAR) {
        const float w = star_label_width(owner.index);
        return w >= MIN_STAR_LABEL_WIDTH ? w : -1;
    }
    if (owner.kind == OBJECT_SUN) return ui_text_width(sun_label_key(d));
    return characters(ui_text(label.name));
}

// A star's name goes with the star: only while the star itself is wide enough on screen for a label
// (its own label mode in this view's list, prepared before the labels).
bool star_wide_enough(const kvl_draw_struct& d, int star_object) {
    return d.label_modes && size_t(star_object) < d.label_modes->size() &&
           (*d.label_modes)[size_t(star_object)] != LABEL_NONE;
}

double observer_distance(const kvl_draw_struct& d, int object) {
    return (object_position_under_lock(scene_object(object)) - d.observer_camera.position).norm();
}

}  // namespace

float ui_text_width(const std::string& key) {
    float width = 0, scale = 1;
    text_measure_utf8(ui_text(key), width, scale);
    return std::isfinite(width) ? width : 0;
}

const char* sun_label_key(const kvl_draw_struct& d) {
    // Near the Sun its label names the Sun, from farther away the whole solar system.
    constexpr double SUN_LABEL_RANGE = 6;
    return d.origin_distance < SUN_LABEL_RANGE ? "SUN" : "SOLAR_SYSTEM";
}

double text_unit_at(const kvl_draw_struct& d, double distance) {
    const auto& c = global_settings.configuration;
    // Example: label_size 1, distance 10, screen_z 2 and screen_w 360 give 1*10/2*360/180 = 10.
    return d.label_size * distance / c.screen_z * c.screen_w / 180;
}

label_sizing prepare_label_object(const kvl_draw_struct& d, int index) {
    if (index < 0 || size_t(index) >= labels.size()) return {};
    const kvl_label& label = labels[size_t(index)];
    if (label.object < 0 || !object_label_shown(d, label.owner)) return {};
    if (scene_object(label.owner).kind == OBJECT_STAR && !star_wide_enough(d, label.owner)) return {};
    const float fade = label.apparent_size_factor * calc_object_fade(d, label.owner);
    // Written as a negated comparison, so a NaN fade is hidden as well.
    if (!(fade >= MIN_FADE)) return {};
    const double width = text_width(d, label, scene_object(label.owner));
    if (width < 0) return {};
    const double size = text_unit_at(d, observer_distance(d, label.object)) * label.text_scale * width;
    // A non-finite size comes back with shown false, so the entry is dropped.
    return {std::isfinite(size), size, fade};
}

int subtitle_attached_object(int subtitle) {
    const int found = find_object_index(subtitle_object_key(subtitle));
    return found < 0 ? 0 : found;
}

label_sizing prepare_subtitle_object(const kvl_draw_struct& d, int subtitle) {
    if (!is_switch_on(SWITCH_SUBTITLES_DISP)) return {};
    float alpha = 0;
    const bool displayed = subtitle_window_shown(subtitle, alpha);
    const int object = subtitle_attached_object(subtitle);
    // The alpha doubles as the fade; the negated comparison also hides a NaN alpha.
    if (!object_label_shown(d, object) || !displayed || !(alpha >= MIN_FADE)) return {};
    // Unlike a label, a subtitle's size is one text unit, with no text width or scale factor.
    const double size = text_unit_at(d, observer_distance(d, object));
    return {std::isfinite(size), size, alpha};
}
