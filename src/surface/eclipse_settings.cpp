#include "surface/eclipse_settings.h"

#include <istream>
#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/kvl_object.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "script/object_table.h"

namespace {

using json = nlohmann::json;

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> split_at_colons(const std::string& text) {
    std::vector<std::string> pieces;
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
    if (object.kind == OBJECT_NONE) return std::nullopt;
    return object;
}

bool parse_shadowing(const std::string& text, shadowing_obj_info& out) {
    const std::vector<std::string> pieces = split_at_colons(text);
    if (pieces.empty() || pieces.size() > 2 || !find_object_record(pieces[0])) return false;
    out = {pieces[0], {0, 0, 0, 0}};
    if (pieces.size() == 2) {
        try {
            out.color = parse_color_value(pieces[1]);
        } catch (const std::exception&) {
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
    if (target->kind == OBJECT_PLANET && target->index >= 0 && size_t(target->index) < planets.size())
        return &planets[size_t(target->index)].eclipse_objects;
    if (target->kind == OBJECT_SATELLITE && satellites.contains(target->index))
        return &satellites[target->index].eclipse_objects;
    return nullptr;
}

void add_target_entry(const json& entry) {
    const std::string target = entry.at("Target").get<std::string>();
    const json& list = entry.at("ShadowingObjects");
    if (!list.is_array()) throw std::invalid_argument("ShadowingObjects");
    std::vector<shadowing_obj_info> shadowing;
    for (const json& element : list) {
        shadowing_obj_info info;
        if (parse_shadowing(element.get<std::string>(), info)) shadowing.push_back(info);
    }
    if (std::vector<eclipse_obj_info>* list = target_list(target))
        for (const shadowing_obj_info& info : shadowing) add_eclipse_obj(*list, info);
}

bool add_eclipse_settings(const json& document) {
    if (document.is_discarded() || !document.is_structured()) return false;
    for (const json& group : document) {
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
    out.color[2] = info.color.b;
    return out;
}

bool load_eclipse_settings(std::istream& in) {
    return add_eclipse_settings(json::parse(in, nullptr, false));
}

void load_eclipse_settings(const std::string& path) {
    const unique_file file = open_or_report(path, TEXT_FILE, "no eclipse shadow is drawn");
    if (!file) return;
    const json document = json::parse(file.get(), nullptr, false);
    if (!add_eclipse_settings(document))
        report_file_problem(path,
                            "not a JSON object or array of eclipse settings: no eclipse shadow is drawn");
}
