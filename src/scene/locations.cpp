#include "scene/locations.h"

#include <cmath>
#include <mutex>

#include <nlohmann/json.hpp>

#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/locks.h"
#include "gfx/ui_strings.h"

vector_map<location, std::string> location_list;

namespace {

// Members in file order, as the sites appear in menus.
using json = nlohmann::ordered_json;

bool empty_pending = false;

// A JSON number that fits a float; nothing for any other value.
std::optional<float> finite_float(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const auto f = static_cast<float>(value.get<double>());
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

float number_or(const json& value, float fallback) {
    return finite_float(value).value_or(fallback);
}

std::optional<float> member_number(const json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() ? std::nullopt : finite_float(*found);
}

// [file, height, azimuth], trailing entries optional; any entry of the wrong type gives all defaults.
void read_skyline(const json& object, const char* name, std::string& file, float& height, float& azimuth) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_array()) return;
    const json& a = *found;
    if (!a.empty() && !a[0].is_string()) return;
    for (size_t i = 1; i < a.size() && i < 3; ++i)
        if (!a[i].is_number()) return;
    if (!a.empty()) file = a[0].get<std::string>();
    if (a.size() > 1) height = number_or(a[1], height);
    if (a.size() > 2) azimuth = number_or(a[2], azimuth);
}

// The text for `lang_id`, else the last text without a language, else "Undefined".
std::string label_text(const json& object, const std::string& lang_id) {
    const auto found = object.find("Labels");
    if (found == object.end() || !found->is_array()) return "Undefined";
    std::optional<std::string> plain;
    for (const json& entry : *found) {
        if (!entry.is_string()) continue;
        const std::string& text = entry.get_ref<const std::string&>();
        const size_t colon = text.find(':');
        if (colon == std::string::npos) {
            plain = trim(text, " \t\n");
        } else if (text.find(':', colon + 1) == std::string::npos &&
                   trim(std::string_view(text).substr(0, colon), " \t\n") == lang_id) {
            return trim(std::string_view(text).substr(colon + 1), " \t\n");
        }
    }
    return plain.value_or("Undefined");
}

std::optional<parsed_location> read_location(const json& object, const std::string& lang_id) {
    if (!object.is_object()) return std::nullopt;
    const auto key = object.find("Key");
    const auto pos = object.find("Pos");
    if (key == object.end() || !key->is_string() || pos == object.end() || !pos->is_array() ||
        pos->size() < 2)
        return std::nullopt;
    const std::optional<float> longitude = finite_float((*pos)[0]), latitude = finite_float((*pos)[1]);
    if (!longitude || !latitude) return std::nullopt;
    parsed_location p;
    p.key = key->get<std::string>();
    p.site.longitude = *longitude;
    p.site.latitude = *latitude;
    p.site.ellipsoidal_height = member_number(object, "EllipsoidalHeight").value_or(0);
    if (const std::optional<float> delta = member_number(object, "TimeDelta")) {
        p.site.time_delta = *delta;
        p.site.has_time_delta = true;
    }
    read_skyline(object, "SkylineDay", p.site.day_skyline, p.site.day_skyline_height,
                 p.site.day_skyline_azimuth);
    read_skyline(object, "SkylineNight", p.site.night_skyline, p.site.night_skyline_height,
                 p.site.night_skyline_azimuth);
    if (const std::optional<float> km = member_number(object, "SkylineAreaRadius"))
        p.site.skyline_area_radius = *km / EARTH_RADIUS_FOR_SKYLINE_KM;
    p.site.label_key = LOCATION_LABEL_PREFIX + p.key;
    p.label_text = label_text(object, lang_id);
    return p;
}

std::optional<std::string> read_whole_file(const std::string& path) {
    const unique_file file{fopen_utf8(path.c_str(), "rt")};
    if (!file) return std::nullopt;
    std::string text;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, n);
    if (std::ferror(file.get())) return std::nullopt;
    return text;
}

}  // namespace

location default_location() {
    location site;
    site.longitude = 139.767f;
    site.latitude = 35.681f;
    site.time_delta = 9;
    site.has_time_delta = true;
    return site;
}

std::optional<std::vector<parsed_location>> parse_locations(std::string_view text,
                                                            const std::string& lang_id) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    std::vector<parsed_location> found;
    for (const json& group : document) {
        if (!group.is_array()) continue;
        for (const json& object : group)
            if (std::optional<parsed_location> p = read_location(object, lang_id))
                found.push_back(std::move(*p));
    }
    return found;
}

void start_location_files() {
    const std::lock_guard lock(scene_lock());
    empty_pending = true;
}

void load_location_file(const std::string& path, const std::string& lang_id) {
    const std::optional<std::string> text = read_whole_file(path);
    if (!text) {
        report_file_problem(path, "cannot be opened: its landing sites are missing");
        return;
    }
    const std::optional<std::vector<parsed_location>> sites = parse_locations(*text, lang_id);
    if (!sites) {
        report_file_problem(path, "not a JSON object of location groups: its landing sites are missing");
        return;
    }
    const std::lock_guard lock(scene_lock());
    if (empty_pending) location_list.clear();
    empty_pending = false;
    for (const parsed_location& p : *sites) {
        set_ui_text(p.site.label_key, p.label_text);
        location_list.append(p.site, p.key);
    }
    if (location_list.size() == 0) location_list.append(default_location(), DEFAULT_LOCATION_KEY);
}

int location_count() {
    const std::lock_guard lock(scene_lock());
    return location_list.size();
}

location location_at(int index) {
    const std::lock_guard lock(scene_lock());
    return location_list.contains(index) ? location_list[index] : default_location();
}

std::string location_key_at(int index) {
    const std::lock_guard lock(scene_lock());
    return location_list.contains(index) ? location_list.key(index) : DEFAULT_LOCATION_KEY;
}
