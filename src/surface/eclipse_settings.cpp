/*
 * Loads eclipse shadow settings from JSON: a top-level object or array of groups, each group
 * holding entries with "Target" and "ShadowingObjects". Each shadowing text, "name" or
 * "name:colour", is resolved through the object table and appended to the target planet's or
 * satellite's eclipse_objects. Malformed entries, unknown names and bad colours are dropped or
 * defaulted without a report; the path loader reports an unopened file, a document of the wrong
 * shape, and texts with bytes that are no UTF-8.
 */
#include "surface/eclipse_settings.h"

#include <istream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/kvl_object.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/json_text.h"
#include "formats/line_problems.h"
#include "script/object_table.h"

namespace {

using json = nlohmann::json;

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // Trims both ends; an all-blank text gives the empty string.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> split_at_colons(const std::string& text) {
    std::vector<std::string> pieces;
    // An empty text has no pieces; otherwise "a::b" gives three, the middle one empty, and "Moon :
    // x" gives "Moon" and "x".
    if (text.empty()) return pieces;
    size_t start = 0;
    while (true) {
        const size_t colon = text.find(':', start);
        pieces.push_back(trimmed(text.substr(start, colon - start)));
        if (colon == std::string::npos) return pieces;
        start = colon + 1;
    }
}

// A key is "absent" unless the table holds a live entry under it.
std::optional<kvl_object> find_object_record(const std::string& key) {
    const int position = find_object_index(key);
    if (position < 0) return std::nullopt;
    const kvl_object object = scene_object(position);
    // An entry of kind OBJECT_NONE is a removed object.
    if (object.kind == OBJECT_NONE) return std::nullopt;
    return object;
}

bool parse_shadowing(const std::string& text, shadowing_obj_info& out) {
    const std::vector<std::string> pieces = split_at_colons(text);
    // Accepts one or two pieces whose first names a live object.
    if (pieces.empty() || pieces.size() > 2 || !find_object_record(pieces[0])) return false;
    out = {pieces[0], {0, 0, 0, 0}};
    if (pieces.size() == 2) {
        try {
            out.color = parse_color_value(pieces[1]);
        } catch (const std::exception&) {
            // An unparsable colour falls back to all zeros instead of rejecting the object.
            out.color = {0, 0, 0, 0};
        }
    }
    return true;
}

void add_eclipse_obj(std::vector<eclipse_obj_info>& list, const shadowing_obj_info& info) {
    try {
        list.push_back(make_eclipse_obj_info(info));
    } catch (const std::exception&) {
    }
}

std::vector<eclipse_obj_info>* target_list(const std::string& key) {
    const std::optional<kvl_object> target = find_object_record(key);
    if (!target) return nullptr;
    // Planets are range-checked by index and satellites by key; any other kind has no list.
    if (target->kind == OBJECT_PLANET && target->index >= 0 && size_t(target->index) < planets.size())
        return &planets[size_t(target->index)].eclipse_objects;
    if (target->kind == OBJECT_SATELLITE && satellites.contains(target->index))
        return &satellites[target->index].eclipse_objects;
    return nullptr;
}

// A text of the file: a string with a byte that is no UTF-8 is read as no text, as a value of another
// type is, and leaves its entry out.
const std::string& text_of(const json& value) {
    if (!value.is_string() || json_mark_of(value.get_ref<const std::string&>()) != json_mark::none)
        throw std::invalid_argument("no text");
    return value.get_ref<const std::string&>();
}

void add_target_entry(const json& entry) {
    // at() and text_of throw on a missing key or a non-text value, including any list element, and
    // the caller then drops the whole entry.
    const std::string target = text_of(entry.at("Target"));
    const json& list = entry.at("ShadowingObjects");
    if (!list.is_array()) throw std::invalid_argument("ShadowingObjects");
    std::vector<shadowing_obj_info> shadowing;
    for (const json& element : list) {
        shadowing_obj_info info;
        if (parse_shadowing(text_of(element), info)) shadowing.push_back(info);
    }
    // The whole list is parsed first; an unknown target discards all of it.
    if (std::vector<eclipse_obj_info>* list = target_list(target))
        for (const shadowing_obj_info& info : shadowing) add_eclipse_obj(*list, info);
}

bool add_eclipse_settings(const json& document) {
    // With exceptions off, parse returns a discarded value on a syntax error; a scalar top level
    // is also rejected.
    if (document.is_discarded() || !document.is_structured()) return false;
    for (const json& group : document) {
        // Scalar groups are skipped rather than failing the document.
        if (!group.is_structured()) continue;
        for (const json& entry : group) {
            try {
                add_target_entry(entry);
            } catch (const std::exception&) {
            }
        }
    }
    return true;
}

}  // namespace

eclipse_obj_info make_eclipse_obj_info(const shadowing_obj_info& info) {
    const std::optional<kvl_object> object = find_object_record(info.name);
    if (!object || (object->kind != OBJECT_PLANET && object->kind != OBJECT_SATELLITE))
        throw std::runtime_error("");
    eclipse_obj_info out;
    out.kind = object->kind;
    out.index = object->index;
    out.color[0] = info.color.r;
    out.color[1] = info.color.g;
    // The colour's alpha is not kept.
    out.color[2] = info.color.b;
    return out;
}

bool load_eclipse_settings(std::istream& in, std::vector<std::string>* bad_texts) {
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return add_eclipse_settings(json::parse(json_text_for_parser(text, bad_texts), nullptr, false));
}

void load_eclipse_settings(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = read_named_file(path, TEXT_FILE, why);
    if (!text) return report_unopened(path, why, "no eclipse shadow is drawn");
    std::vector<std::string> bad_texts;
    if (!add_eclipse_settings(json::parse(json_text_for_parser(*text, &bad_texts), nullptr, false)))
        return report_file_problem(
            path, "not a JSON object or array of eclipse settings: no eclipse shadow is drawn");
    line_problems named(path);
    for (const std::string& bad : bad_texts) named.add(0, bad + "; it is read as no text");
    named.finish("text", "texts");
}
