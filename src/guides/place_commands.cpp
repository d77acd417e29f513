/*
 * Script commands that edit the places drawn on planets and satellites: set one place, restyle all
 * places of a body, or remove places. Each command's texts are split into key/value items, with
 * keys matched case-insensitively and the last repeat of a key winning. Edits happen under the
 * scene lock on the shared places table, and only SetPlace may create a body entry or a place.
 */
#include <mutex>
#include <stdexcept>

#include "formats/locks.h"
#include "guides/list_items.h"
#include "guides/places.h"
#include "script/argument_converters.h"
#include "script/object_table.h"
#include "script/text_helpers.h"

namespace {

// A planet or a satellite of the scene: the only bodies that carry places.
bool is_place_body(const std::string& key) {
    const int index = find_object_index(key);
    if (index < 0) return false;
    const int kind = scene_object(index).kind;
    return kind == OBJECT_PLANET || kind == OBJECT_SATELLITE;
}

// The style items that SetPlace and SetAllPlaces share; true when the key is one of them. A value
// that does not parse leaves its field as it was.
bool apply_style_item(PlaceItem& place, const list_item& item) {
    const auto is = [&](const char* key) { return stricmp(item.key, key) == 0; };
    // A value that fails to parse is caught here, yet the key still counts as handled, so
    // apply_place_item does not try it as Lon or Lat.
    try {
        if (is("Size"))
            place.size = parse_float_e(item.value);
        else if (is("R1"))
            place.r1 = parse_float_e(item.value);
        else if (is("R2"))
            place.r2 = parse_float_e(item.value);
        else if (is("Color"))
            place.color = parse_color_value(item.value);
        else if (is("Display"))
            place.display = parse_true_false(item.value);
        else
            return false;
    } catch (const std::invalid_argument&) {
    }
    return true;
}

void apply_place_item(PlaceItem& place, const list_item& item) {
    if (apply_style_item(place, item)) return;
    try {
        if (stricmp(item.key, "Lon") == 0)
            place.lon = parse_float_e(item.value);
        else if (stricmp(item.key, "Lat") == 0)
            place.lat = parse_float_e(item.value);
    } catch (const std::invalid_argument&) {
    }
}

// Texts that do not split into a key and a value are dropped.
std::vector<list_item> split_items(const std::vector<std::string>& items) {
    std::vector<list_item> out;
    list_item item;
    for (const std::string& text : items)
        if (split_list_item(text, item)) out.push_back(item);
    return out;
}

// The last item with the key wins; an absent key gives "".
std::string item_value(const std::vector<list_item>& items, const char* key) {
    std::string value;
    for (const list_item& item : items)
        if (stricmp(item.key, key) == 0) value = item.value;
    return value;
}

}  // namespace

// The place starts from its current values, or from PlaceItem's defaults when new, so unnamed
// fields keep their values. Every item is applied, including ObjectKey and PlaceKey, which match
// no field. The body entry is created when missing.
void cmd_set_place(const std::vector<std::string>& texts) {
    if (texts.size() < 3) return;
    const auto items = split_items(texts);
    const std::string body = item_value(items, "ObjectKey"), key = item_value(items, "PlaceKey");
    const std::lock_guard lock(scene_lock());
    if (body.empty() || key.empty() || !is_place_body(body)) return;
    auto& table = places_under_lock();
    PlaceItem place;
    if (const auto found = table.find(body); found != table.end()) {
        if (const auto old = found->second.items.find(key); old != found->second.items.end())
            place = old->second;
    }
    for (const list_item& item : items) apply_place_item(place, item);
    table[body].items[key] = place;
}

// Only places that already exist on a known body are restyled; no place is added, and Lon and Lat
// are ignored.
void cmd_set_all_places(const std::vector<std::string>& texts) {
    if (texts.size() < 2) return;
    const auto items = split_items(texts);
    const std::string body = item_value(items, "ObjectKey");
    const std::lock_guard lock(scene_lock());
    auto& table = places_under_lock();
    const auto found = table.find(body);
    if (found == table.end() || !is_place_body(body)) return;
    for (auto& entry : found->second.items)
        for (const list_item& item : items) apply_style_item(entry.second, item);
}

// The first text is the body key, taken as given rather than split, and the rest are place keys;
// keys not present are skipped.
void cmd_remove_places(const std::vector<std::string>& items) {
    if (items.size() < 2) return;
    const std::lock_guard lock(scene_lock());
    auto& table = places_under_lock();
    const auto found = table.find(items[0]);
    if (found == table.end()) return;
    for (size_t i = 1; i < items.size(); ++i) found->second.items.erase(items[i]);
}
