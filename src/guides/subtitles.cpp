/*
 * Keeps the table of subtitle windows, a function-local static that starts with Default alone, and
 * makes every change to it under the scene lock. SetSubtitle items are applied one by one to the
 * window they address, deletions remove windows, and each change ends with
 * update_subtitle_objects. That call keeps subtitle_objects and the kind-21 scene objects in step
 * with the ObjectLabel windows. subtitle_window_settings writes each window back as SetSubtitle
 * items, and subtitle_drawn combines the display flag with the window's view tie for the drawers.
 */
#include "guides/subtitles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/printable_text.h"
#include "guides/list_items.h"
#include "scene/navigation.h"
#include "script/argument_converters.h"
#include "script/command.h"
#include "script/object_table.h"
#include "script/scan_text.h"
#include "script/text_helpers.h"

namespace {

// A window's scene object is keyed by this prefix plus the window key, so window Moon owns
// SUBTITLE_Moon.
const std::string OBJECT_PREFIX = "SUBTITLE_";

// The table at the start and after reset: only Default, with every field at its default.
subtitle_window_table initial_windows() {
    return {{"Default", subtitle_window{}}};
}

// A tied space-view window stays drawn while the scale is within this factor either way: tied at
// 100, it shows from 10 to 1000.
constexpr double VIEW_SCALE_SPAN = 10;

// Any unties the window, and Current copies the mode, target and scale in force. Anything else
// must be exactly three numbers, mode, target and a positive scale, such as 3 10 2.5.
void tie_to_view(subtitle_window& w, const std::string& value) {
    if (stricmp(value, "Any") == 0) {
        w.tied_to_view = false;
        return;
    }
    w.tied_to_view = true;
    if (stricmp(value, "Current") == 0) {
        w.view_main_mode = get_mode(MODE_MAIN);
        w.view_target = get_mode(TARGET);
        w.view_scale = view_scale;
        return;
    }
    // The view given whole, as a display machine that comes back is sent it: mode, target, scale.
    int mode = 0, target = 0;
    double scale = 0;
    text_scanner view(value);
    // A malformed view, or a scale that is zero, negative or NaN, unties the window before the
    // throw. apply_subtitle_item catches the throw, so the window is left untied.
    if (!(view.read_int(mode) && view.read_int(target) && view.read_double(scale) && view.at_end()) ||
        !(scale > 0)) {
        w.tied_to_view = false;
        throw std::invalid_argument("subtitle view");
    }
    w.view_main_mode = mode;
    w.view_target = target;
    w.view_scale = scale;
}

// Keys match in any case. Unknown keys, WindowKey among them, are ignored, and a value whose parse
// throws std::invalid_argument leaves its field unchanged.
void apply_subtitle_item(subtitle_window& w, const list_item& item) {
    const auto is = [&](const char* key) { return stricmp(item.key, key) == 0; };
    try {
        if (is("Text"))
            w.text = item.value;
        else if (is("Type"))
            w.type = parse_subtitle_window_type(item.value);
        else if (is("Display"))
            w.display = parse_true_false(item.value);
        else if (is("X"))
            w.x = parse_float_e(item.value);
        else if (is("Y"))
            w.y = parse_float_e(item.value);
        else if (is("Size"))
            w.size = parse_float_e(item.value);
        else if (is("Color"))
            w.color = parse_color_value(item.value);
        else if (is("ObjectKey"))
            w.object_key = item.value;
        else if (is("View"))
            tie_to_view(w, item.value);
    } catch (const std::invalid_argument&) {
    }
}

// The kind-21 entries of the scene table by key.
std::map<std::string, int> subtitle_scene_entries() {
    std::map<std::string, int> found;
    const int count = scene_object_count();
    for (int i = 0; i < count; ++i)
        if (scene_object(i).kind == OBJECT_SUBTITLE) found[scene_object_key(i)] = i;
    return found;
}

command_place running_command_place() {
    const command_source* source = running_command_source();
    return source ? command_place{source->file, source->line} : command_place{};
}

}  // namespace

std::string subtitle_window_key(const std::vector<std::string>& items) {
    std::string key = "Default";
    list_item item;
    for (const std::string& text : items)
        if (split_list_item(text, item) && stricmp(item.key, "WindowKey") == 0) key = item.value;
    return key;
}

std::optional<std::string> subtitle_text_item(const std::vector<std::string>& items) {
    std::optional<std::string> text;
    list_item item;
    for (const std::string& entry : items)
        if (split_list_item(entry, item) && stricmp(item.key, "Text") == 0) text = item.value;
    return text;
}

subtitle_window_table& subtitle_windows() {
    static subtitle_window_table windows = initial_windows();
    return windows;
}

subtitle_window_type parse_subtitle_window_type(const std::string& text) {
    if (stricmp(text, "Window") == 0) return SUBTITLE_WINDOW;
    if (stricmp(text, "Front") == 0) return SUBTITLE_FRONT;
    if (stricmp(text, "ObjectLabel") == 0) return SUBTITLE_OBJECT_LABEL;
    throw std::invalid_argument("subtitle window type");
}

void update_subtitle_objects(const subtitle_window_table& windows,
                             std::vector<subtitle_object_info>& objects) {
    // The old entries are listed before any new one is registered, so entries added in this pass
    // are never in the list and never erased at the end.
    std::map<std::string, int> old_entries = subtitle_scene_entries();
    objects.clear();
    for (const auto& [key, window] : windows) {
        if (window.type != SUBTITLE_OBJECT_LABEL) continue;
        const int attached = find_object_index(window.object_key);
        if (attached < 0) continue;
        // The entry's position in objects becomes the scene object's kind index. Positions follow
        // the table's iteration order and can change on any rebuild, so a reused scene entry is
        // re-pointed at its new position.
        const int position = int(objects.size());
        objects.push_back({key, attached, window.object_key});
        const auto reused = old_entries.find(OBJECT_PREFIX + key);
        if (reused != old_entries.end()) {
            set_scene_object_kind_index(reused->second, position);
            old_entries.erase(reused);
        } else {
            kvl_object object;
            init_object_ref(object, OBJECT_SUBTITLE, position, 0, 0);
            register_object(object, OBJECT_PREFIX + key);
        }
    }
    // These are the scene entries of windows that were deleted, are no longer ObjectLabel, or
    // whose object is gone.
    for (const auto& stale : old_entries) erase_object(stale.second);
}

void refresh_subtitle_objects() {
    const std::lock_guard lock(scene_lock());
    update_subtitle_objects(subtitle_windows(), subtitle_objects());
}

void cmd_set_subtitle(const std::vector<std::string>& items) {
    // An empty list addresses no window and changes nothing.
    if (items.empty()) return;
    const std::string key = subtitle_window_key(items);
    const std::lock_guard lock(scene_lock());
    // operator[] creates a window with default fields for a new key.
    subtitle_window& window = subtitle_windows()[key];
    list_item item;
    // Items are applied in order, so a later item for the same field wins.
    for (const std::string& text : items)
        if (split_list_item(text, item)) apply_subtitle_item(window, item);
    // Only a Text item moves text_place, so a SetSubtitle that changes other fields keeps the
    // place of the text it left alone.
    if (subtitle_text_item(items)) window.text_place = running_command_place();
    update_subtitle_objects(subtitle_window_table(subtitle_windows()), subtitle_objects());
}

namespace {

std::string number_text(float value) {
    char text[32];
    // to_chars writes the shortest text that reads back as the same float.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Every colour of a window came from "#RRGGBBAA", so each channel is a whole number of 255ths.
std::string color_text(const RGBAf& color) {
    // Ten bytes hold the hash sign, eight hex digits and the terminator.
    char text[10];
    // Each channel is clamped and rounded: 0.5 gives 127.5, which rounds to 128 and is written 80.
    const auto byte = [](float c) { return int(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                  byte(color.a));
    return text;
}

const char* type_text(uint8_t type) {
    // Any other type value is written as Window.
    return type == SUBTITLE_FRONT ? "Front" : type == SUBTITLE_OBJECT_LABEL ? "ObjectLabel" : "Window";
}

}  // namespace

std::vector<std::vector<std::string>> subtitle_window_settings() {
    const std::lock_guard lock(scene_lock());
    std::vector<std::vector<std::string>> settings;
    for (const auto& [key, w] : subtitle_windows())
        settings.push_back({"WindowKey:" + key, std::string("Type:") + type_text(w.type),
                            w.display ? "Display:True" : "Display:False", "X:" + number_text(w.x),
                            "Y:" + number_text(w.y), "Size:" + number_text(w.size),
                            "Color:" + color_text(w.color), "ObjectKey:" + w.object_key, "Text:" + w.text});
    for (auto& items : settings) {
        // Every list starts with WindowKey:, which is ten characters, so the rest is the key of a
        // window just listed.
        const subtitle_window& w = subtitle_windows()[items[0].substr(10)];
        char view[96];
        // %.17g writes the scale so that it reads back as the same double.
        if (w.tied_to_view)
            std::snprintf(view, sizeof view, "View:%d %d %.17g", w.view_main_mode, w.view_target,
                          w.view_scale);
        else
            std::snprintf(view, sizeof view, "View:Any");
        items.push_back(view);
    }
    return settings;
}

void cmd_delete_subtitle_windows(const std::vector<std::string>& keys) {
    const std::lock_guard lock(scene_lock());
    auto& windows = subtitle_windows();
    for (const std::string& key : keys) {
        // The first key with no window ends the loop. The objects are rebuilt either way, for the
        // windows erased before it.
        if (windows.erase(key) == 0) {
            std::fprintf(stderr, "DeleteSubtitleWindows: no subtitle window \"%s\"\n",
                         printable_text(key).c_str());
            break;
        }
    }
    update_subtitle_objects(windows, subtitle_objects());
}

void delete_all_subtitle_windows() {
    const std::lock_guard lock(scene_lock());
    subtitle_windows().clear();
    update_subtitle_objects(subtitle_windows(), subtitle_objects());
}

// Null for a position outside subtitle_objects or for a key with no window in the table.
const subtitle_window* subtitle_window_of(int subtitle) {
    const auto& objects = subtitle_objects();
    if (subtitle < 0 || size_t(subtitle) >= objects.size()) return nullptr;
    const auto& windows = subtitle_windows();
    const auto found = windows.find(objects[size_t(subtitle)].window_key);
    return found == windows.end() ? nullptr : &found->second;
}

bool subtitle_window_shown(int subtitle, float& alpha) {
    const std::lock_guard lock(scene_lock());
    const subtitle_window* window = subtitle_window_of(subtitle);
    // A missing window reports alpha 0 and not shown.
    alpha = window ? window->color.a : 0;
    return window && subtitle_drawn(*window);
}

bool subtitle_in_its_view(const subtitle_window& w, int main_mode, int target, double scale) {
    if (!w.tied_to_view) return true;
    if (main_mode != w.view_main_mode || target != w.view_target) return false;
    // Outside the space view, mode and target alone decide, and the scale is not compared.
    if (main_mode != MODE_MAIN_SPACE) return true;
    // Both bounds are inclusive: tied at 100, scales 10 and 1000 are still drawn.
    return scale <= w.view_scale * VIEW_SCALE_SPAN && scale >= w.view_scale / VIEW_SCALE_SPAN;
}

bool subtitle_in_current_view(const subtitle_window& w) {
    return subtitle_in_its_view(w, get_mode(MODE_MAIN), get_mode(TARGET), view_scale);
}

bool subtitle_drawn(const subtitle_window& w) {
    return w.display && subtitle_in_current_view(w);
}

void reset_subtitles() {
    const std::lock_guard lock(scene_lock());
    // Default comes back with every field reset, and the rebuild then finds no ObjectLabel window,
    // so every kind-21 scene object is erased.
    subtitle_windows() = initial_windows();
    update_subtitle_objects(subtitle_windows(), subtitle_objects());
}
