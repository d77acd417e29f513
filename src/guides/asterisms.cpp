/*
 * Reads asterism files into asterism_map and answers lookups on it and on asterism_collection_map.
 * load_asterisms_json parses the JSON outside the scene lock and names the group from the first
 * member name that is UTF-8 text. Under the lock it turns every element into an asterism,
 * converting points with parse_space_point and dropping and counting malformed elements. Label
 * positions and EQU points go from equatorial degrees into the ecliptic scene frame, and the find
 * functions return pointers into the maps that hold while the caller keeps the scene lock.
 */
#include "guides/asterisms.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/constants.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/json_text.h"
#include "formats/line_problems.h"
#include "formats/locks.h"
#include "formats/number_reader.h"
#include "formats/printable_text.h"
#include "script/command.h"

// Sorted objects: the first member's name in byte order names the group.
using json = nlohmann::json;

std::unordered_map<std::string, asterism_group> asterism_map;
std::unordered_map<std::string, asterism_collection> asterism_collection_map;

namespace {

constexpr double DEG = 0.017453292519943295;
constexpr double DEFAULT_POINT_DISTANCE = 100.0;

std::vector<std::string_view> split_commas(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // When no comma is left, npos as the length takes the rest of the text; "1,,2" gives three
        // parts with an empty middle one, and an empty text gives one empty part.
        parts.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// Each part one finite number: a NaN or infinity would spread through the scene.
float point_number(std::string_view part) {
    float value = 0;
    if (!read_whole_number(part, value)) throw std::invalid_argument("EQU: not a finite number");
    return value;
}

matrix3<float> equatorial_to_ecliptic_float() {
    matrix3<float> m;
    for (int i = 0; i < 9; ++i) m.m[i] = float(MAT_EQ_TO_ECL.m[i]);
    return m;
}

bool read_float(const json& value, float& out) {
    if (!value.is_number()) return false;
    out = value.get<float>();
    return std::isfinite(out);
}

// [ra, dec] or [ra, dec, t, from, to] in degrees; anything else keeps the defaults.
void read_label_position(const json& element, asterism& a) {
    const auto found = element.find("LabelPos");
    if (found == element.end() || !found->is_array() || found->size() < 2) return;
    const json& p = *found;
    float ra = 0, dec = 0, t = 1, from = 0, to = 0;
    if (!read_float(p[0], ra) || !read_float(p[1], dec)) return;
    // Three or four elements count as a direction with the extras ignored; five or more add the
    // distance factor t and the two fade values.
    const bool at_distance = p.size() >= 5;
    if (at_distance && (!read_float(p[2], t) || !read_float(p[3], from) || !read_float(p[4], to))) return;
    // Example: [90, 0] gives u = (0, 1, 0) before the rotation, up to rounding; t scales it and
    // stays 1 for a direction.
    const float a_rad = ra * float(DEG), d_rad = dec * float(DEG);
    const vector3<float> u = vector3<float>{std::cos(d_rad) * std::cos(a_rad),
                                            std::cos(d_rad) * std::sin(a_rad), std::sin(d_rad)} *
                             t;
    const vector3<float> position = equatorial_to_ecliptic_float() * u;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
    a.label_position = position;
    a.label_at_distance = at_distance;
    a.label_fade_in_from = at_distance ? from : 0;
    a.label_fade_in_to = at_distance ? to : 0;
}

// A string of the file that is a text: one with a byte that is no UTF-8 is read as no text.
bool is_text(const json& value) {
    return value.is_string() && json_mark_of(value.get_ref<const std::string&>()) == json_mark::none;
}

std::string string_or_empty(const json& element, const char* name) {
    const auto found = element.find(name);
    return found != element.end() && is_text(*found) ? found->get<std::string>() : std::string{};
}

// A point that is not a text or does not convert is left out; the line stays, even empty.
kvl_space_line read_line(const json& line) {
    kvl_space_line out;
    if (!line.is_array()) return out;
    for (const json& point : line) {
        if (!is_text(point)) continue;
        try {
            // logic_error covers both invalid_argument and out_of_range from parse_space_point.
            out.push_back(parse_space_point(point.get_ref<const std::string&>()));
        } catch (const std::logic_error&) {
        }
    }
    return out;
}

// Throws (caught by the caller) when "Key" or "Lines" is missing or of the wrong kind.
std::pair<std::string, asterism> read_asterism(const json& element) {
    asterism a;
    a.label_key = string_or_empty(element, "LabelKey");
    read_label_position(element, a);
    a.color_key = string_or_empty(element, "ColorKey");
    const auto width = element.find("LineWidth");
    // read_float writes its value before testing it, so a non-finite LineWidth is reset to 1 here,
    // as is a missing one.
    if (width == element.end() || !read_float(*width, a.line_width)) a.line_width = 1;
    // at throws when "Lines" is missing, which ends the element before "Key" is looked at.
    for (const json& line : element.at("Lines")) a.lines.push_back(read_line(line));
    const json& key = element.at("Key");
    if (key.is_string() && !is_text(key)) throw std::invalid_argument("its \"Key\" is no UTF-8 text");
    // get throws when "Key" is not a string at all; either error reaches load_asterisms_json,
    // which drops the element.
    return {key.get<std::string>(), std::move(a)};
}

// A member's name in quotes; the line that named its byte that is no UTF-8 says where it stands.
std::string member_name(const std::string& name) {
    return json_mark_of(name) == json_mark::none ? "\"" + name + "\""
                                                 : "a member whose name is no UTF-8 text";
}

// The first member's name in byte order that is a text, which names the group.
std::optional<std::string> group_name(const json& document) {
    if (!document.is_object()) return std::nullopt;
    // nlohmann::json keeps object members sorted by key, so the first member whose name is UTF-8
    // text is the first such in byte order.
    for (const auto& member : document.items())
        if (json_mark_of(member.key()) == json_mark::none) return member.key();
    return std::nullopt;
}

json parse_file(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = read_named_file(path, TEXT_FILE, why);
    if (!text) {
        // Run by a command of a file, the line names that command first.
        report_running_command_problem("Cannot open " + printable_text(path, 400) + ": " + why +
                                       ": its constellation figures or asterisms are not drawn");
        return json(nullptr);
    }
    std::vector<std::string> bad_texts;
    // Parsed without exceptions: a syntax error gives a discarded value, which is reported below
    // and yields no group name; bad texts are reported only for a document that did parse.
    json document = json::parse(json_text_for_parser(*text, &bad_texts), nullptr, false);
    if (!document.is_discarded() && !bad_texts.empty()) {
        line_problems named(path);
        for (const std::string& bad : bad_texts) named.add(0, bad + "; it is read as no text");
        named.finish("text", "texts");
    }
    if (document.is_discarded())
        report_file_problem(path, "not valid JSON: its constellation figures or asterisms are not drawn");
    else if (!document.is_object() || document.empty())
        report_file_problem(path, "not a JSON object of asterism groups: nothing of it is drawn");
    return document;
}

}  // namespace

RGBAf kvl_space_lines::get_color() const {
    return color_at(get_color_index(color_key));
}

kvl_space_point parse_space_point(std::string_view text) {
    kvl_space_point point;
    // Example: "Sun" is an object point with key Sun; "EQU(0,90)" has dec 90 degrees, so v = (0,
    // 0, 100) before the rotation, up to rounding.
    if (text.substr(0, 4) != "EQU(") {
        point.type = SPACE_POINT_OBJECT;
        point.key = std::string(text);
        return point;
    }
    std::string_view inner = text.substr(4);
    // The text stops at the first ')', or runs to the end when there is none; anything after the
    // ')' is ignored.
    inner = inner.substr(0, inner.find(')'));
    const std::vector<std::string_view> parts = split_commas(inner);
    if (parts.size() < 2 || parts.size() > 3) throw std::invalid_argument("EQU: two or three parts");
    const double ra = point_number(parts[0]) * DEG, dec = point_number(parts[1]) * DEG;
    const double d = parts.size() == 3 ? double(point_number(parts[2])) : DEFAULT_POINT_DISTANCE;
    const vector3<double> v =
        vector3<double>{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)} * d;
    point.type = SPACE_POINT_FIXED;
    point.position = MAT_EQ_TO_ECL * v;
    return point;
}

void load_asterisms_json(const std::string& path) {
    const json document = parse_file(path);
    const std::optional<std::string> name = group_name(document);
    // A file that could not be read or parsed, or has no member with a UTF-8 name, changes
    // nothing.
    if (!name) return;
    const std::lock_guard lock(scene_lock());
    // The group is created here even if every element is then dropped.
    asterism_group& group = asterism_map[*name];
    dropped_records dropped{path, 0, {}};
    int total = 0;
    // Elements of every member, not only the first, go into the one group, and total numbers them
    // from 1 across all members in the drop messages.
    for (const auto& member : document.items()) {
        for (const json& element : member.value()) {
            ++total;
            try {
                auto [key, a] = read_asterism(element);
                // A key seen before, in this file or an earlier one, has its asterism replaced.
                group.insert_or_assign(std::move(key), std::move(a));
            } catch (const std::exception& e) {
                drop_record(dropped, "asterism " + std::to_string(total) + " of " +
                                         member_name(member.key()) + ": " + e.what());
            }
        }
    }
    report_dropped_records(dropped, total);
}

const asterism* find_asterism(const std::string& group, const std::string& key) {
    const std::lock_guard lock(scene_lock());
    const auto g = asterism_map.find(group);
    if (g == asterism_map.end()) return nullptr;
    const auto a = g->second.find(key);
    // The scene lock is recursive, so a caller that already holds it keeps it across this return,
    // and that is what keeps the asterism unchanged while it is read.
    return a == g->second.end() ? nullptr : &a->second;
}

bool is_asterism_key(const std::string& key) {
    const std::lock_guard lock(scene_lock());
    for (const auto& [name, group] : asterism_map)
        if (group.contains(key)) return true;
    return false;
}

const asterism_collection* find_collection(const std::string& name) {
    const std::lock_guard lock(scene_lock());
    const auto c = asterism_collection_map.find(name);
    return c == asterism_collection_map.end() ? nullptr : &c->second;
}

collection_members find_collection_members(const std::string& name) {
    const std::lock_guard lock(scene_lock());
    const asterism_collection* c = find_collection(name);
    if (!c) return {};
    try {
        // get_key_group throws out_of_range for a missing group, which gives both pointers null
        // rather than a collection without members.
        return {c, &get_key_group(c->key_group)};
    } catch (const std::out_of_range&) {
        return {};
    }
}
