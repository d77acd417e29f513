/*
 * Keeps the named colour table: a vector of colours whose positions are the handed-out indices,
 * and a map from key to that index, both changed under the scene lock. Text values in "#RRGGBB" or
 * "#RRGGBBAA" form are parsed into RGBAf fractions, and a SetColors item "NAME:VALUE" passes
 * through set_color_from_text, set_color_by_key and set_named_color in that order. A key new to
 * the table is appended, so existing indices never move until clear_color_table empties both
 * containers. resolve_color_index falls back to the built-in list and then to opaque red, so
 * drawers always get an index.
 */
#include "formats/color_table.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "formats/key_data.h"
#include "formats/locks.h"
#include "formats/settings.h"

// resolve_color_index matches these keys exactly; seven-character values get alpha 1, and
// nine-character ones take alpha from their last two digits.
const std::vector<default_color_tag> default_color_list = {
    {"NameObject", "#00BFFF"},
    {"NameSpecialObject", "#FFFFDD"},
    {"NameSatellite", "#F0E68C"},
    {"NameDwarfPlanet", "#D8BFD8"},
    {"NameSmallObject", "#98FB98"},
    {"NameInterstellarObject", "#DD7777"},
    {"NameSpacecraft", "#A6A6B3"},
    {"AxisPlanet", "#CC9933"},
    {"PointerPlanet", "#00FF00"},
    {"OrbitPlanet", "#4682B4"},
    {"OrbitSatellite", "#8C916A"},
    {"OrbitDwarfPlanet", "#6666CB"},
    {"OrbitSmallObject", "#008B8B"},
    {"OrbitInterstellarObject", "#880000"},
    {"OrbitStar", "#4682B4"},
    {"StarMarkBinary", "#FF9999"},
    {"StarMarkExoplanet1", "#FFE600"},
    {"StarMarkExoplanet2", "#FF8000"},
    {"ConstellationName", "#AED75B"},
    {"ConstellationLine", "#778899"},
    {"ConstellationIllust", "#1A6699"},
    {"ConstellationBoundary", "#434D56"},
    {"Asterism", "#778899"},
    {"AsterismName", "#778899"},
    {"Scale", "#EB7847"},
    {"ScaleText", "#EBBE47"},
    {"ScaleSquare", "#00FFFF"},
    {"ScaleSquareText", "#EBBE47"},
    {"Date", "#BCE9D0"},
    {"DateRealTime", "#F3CDB1"},
    {"Oort", "#87CEEB"},
    {"NearbyGalaxiesPoint", "#E6E6E6"},
    {"QSO", "#5099DE"},
    {"SunGlare", "#FFF2EE"},
    {"GridCelestial", "#806666CD"},
    {"GridGalactic", "#00B39AE6"},
    {"GridEclipticPlnt", "#FFFF00"},
    {"GridEclipticSpace", "#FFFF00"},
    {"HorizonCoord", "#00B3E6CC"},
    {"DirectionLetter", "#999980FF"},
    {"MenuText", "#A59FA5"},
    {"MenuSelect", "#DEDED3"},
    {"MenuTitle", "#EBBE47"},
    {"MenuBackground1", "#464E64"},
    {"MenuBackground2", "#000000"},
    {"MenuBorder", "#3E4557"},
    {"MenuHighlight1", "#599AE5"},
    {"MenuHighlight2", "#2764D2"},
    {"Blackout", "#000000"},
    {"QUVO_Logo", "#FFFFFF"},
    {"OnScreenCredits", "#FFFFFF"},
};

color_table named_colors;

RGBAf parse_color_value(std::string_view text) {
    // Only lengths 7 and 9 pass, so "#FFF" or "#FF8000F" throw before any field is read.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9))
        throw std::invalid_argument("");
    RGBAf color;
    color.r = parse_hex_byte(text.data() + 1);
    color.g = parse_hex_byte(text.data() + 3);
    color.b = parse_hex_byte(text.data() + 5);
    // For "#FF8000": r = 255/255 = 1, g = 128/255 ≈ 0.502, b = 0, a = 1.
    color.a = text.size() == 9 ? parse_hex_byte(text.data() + 7) : 1.0f;
    return color;
}

float parse_hex_byte(const char* two_characters) {
    // Copying the two characters with a terminator keeps strtol from reading on into the next
    // field.
    const char field[3] = {two_characters[0], two_characters[1], '\0'};
    char* end;
    const long value = std::strtol(field, &end, 16);
    if (end == field) throw std::invalid_argument("invalid stoi argument");
    return float(value) / 255.0f;
}

int set_named_color(const key_color_pair& pair) {
    const std::lock_guard lock(scene_lock());
    // A new key's index is the current size, so the push_back below puts its colour exactly there;
    // a known key keeps its index.
    const auto [entry, added] = named_colors.index.try_emplace(pair.key, int(named_colors.colors.size()));
    if (added)
        named_colors.colors.push_back(pair.color);
    else
        named_colors.colors[size_t(entry->second)] = pair.color;
    return entry->second;
}

int get_color_index(std::string_view key) {
    const std::lock_guard lock(scene_lock());
    const auto found = named_colors.index.find(std::string(key));
    if (found == named_colors.index.end()) throw std::invalid_argument("");
    return found->second;
}

const RGBAf& color_at(int index) {
    return named_colors.colors[size_t(index)];
}

void clear_color_table() {
    const std::lock_guard lock(scene_lock());
    named_colors.index.clear();
    named_colors.colors.clear();
}

int resolve_color_index(const std::string& key) {
    const std::lock_guard lock(scene_lock());
    const auto found = named_colors.index.find(key);
    if (found != named_colors.index.end()) return found->second;
    // This is a linear search of the built-ins. The found colour is parsed and stored, so the next
    // lookup for this key hits the map.
    for (const default_color_tag& tag : default_color_list)
        if (tag.key == key) return set_color_by_key(key, tag.value);
    return set_named_color({key, RGBAf{1, 0, 0, 1}});
}

int set_color_by_key(const std::string& key, std::string_view value_text) {
    return set_named_color({key, parse_color_value(value_text)});
}

void set_color_from_text(std::string_view item) {
    // The item splits at the first colon, and both halves lose spaces, newlines and tabs at their
    // ends.
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) return;
    try {
        set_color_by_key(trim(item.substr(0, colon), " \n\t"), trim(item.substr(colon + 1), " \n\t"));
    } catch (const std::exception&) {
        // A malformed value leaves the colour as it was.
    }
}

void cmd_set_colors(const std::vector<std::string>& items) {
    const std::lock_guard lock(scene_lock());
    if (!global_settings.network.sync_colors) return;
    for (const std::string& item : items) set_color_from_text(item);
}
