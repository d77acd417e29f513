/*
 * Reads place files into the place table. A place_reader takes the key/value records one by one,
 * keeping the current body from OBJECT records and the styles from TYPE records, and collects each
 * place with its style copied in. Only when reading stops does parse_places take the scene lock
 * and write the collected places into their bodies' entries. load_place_file keeps the name inside
 * the data directory and reports a file that does not open.
 */
#include <mutex>
#include <optional>

#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/locks.h"
#include "formats/number_reader.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "guides/places.h"
#include "script/command.h"

namespace {

// Each value is one number read whole: a value with more after its digits is none.
std::optional<float> to_float(const std::string& text) {
    float value = 0;
    if (!read_whole_number(text, value)) return std::nullopt;
    return value;
}

// The integer form of to_float; each caller checks the range itself.
std::optional<int> to_index(const std::string& text) {
    int value = 0;
    if (!read_whole_number(text, value)) return std::nullopt;
    return value;
}

struct place_reader {
    std::vector<PlaceType> types;
    std::string body;
    std::vector<std::pair<std::string, PlaceItem>> read;  // with `body` at the time of reading
    // Parallel to `read`: entry i is the body key that was current when place i was read, pushed
    // beside it in place_record so the two keep the same length.
    std::vector<std::string> bodies;

    bool type_record(const std::vector<std::string>& v) {
        if (v.size() < 5) return false;
        const auto index = to_index(v[0]);
        const auto size = to_float(v[1]), r1 = to_float(v[2]), r2 = to_float(v[3]);
        if (!index || *index < 0 || *index > MAX_PLACE_TYPE || !size || !r1 || !r2) return false;
        PlaceType type{*size, *r1, *r2, {}};
        try {
            type.color = parse_color_value(v[4]);
        } catch (const std::invalid_argument&) {
            return false;
        }
        // Growing the list fills every new slot with this style, so a skipped index becomes usable
        // too: a first TYPE 3 fills slots 0 to 3 with its style, and a later TYPE 1 replaces only
        // slot 1.
        if (size_t(*index) >= types.size()) types.resize(size_t(*index) + 1, type);
        types[size_t(*index)] = type;
        return true;
    }

    bool place_record(const std::string& key, const std::vector<std::string>& v) {
        if (v.size() < 4) return false;
        const auto lon = to_float(v[0]), lat = to_float(v[1]);
        const auto type = to_index(v[2]);
        if (!lon || !lat || !type || *type < 0 || size_t(*type) >= types.size()) return false;
        const PlaceType& style = types[size_t(*type)];
        PlaceItem item;
        item.lon = *lon;
        item.lat = *lat;
        item.type = *type;
        item.align = v[3].empty() ? '\0' : v[3][0];
        // The style is copied now, so a later TYPE record with the same index changes only the
        // places read after it.
        item.size = style.size;
        item.r1 = style.r1;
        item.r2 = style.r2;
        item.color = style.color;
        bodies.push_back(body);
        read.emplace_back(key, item);
        return true;
    }

    // False at a bad record, which ends the file.
    bool record(const key_data& r) {
        if (r.key == "OBJECT") {
            if (r.values.empty()) return bad(r, "no body key");
            body = r.values[0];
            return true;
        }
        if (r.key == "TYPE")
            return type_record(r.values) ||
                   bad(r, "a place type (index 0 to " + std::to_string(MAX_PLACE_TYPE) +
                              ", label size, r1, r2, colour) was expected");
        if (body.empty()) return true;  // places before the first body are dropped
        return place_record(r.key, r.values) ||
               bad(r, "a place (longitude, latitude, a type given before, alignment) was expected");
    }

    // The record that ends the file is named, with what is lost.
    static bool bad(const key_data& r, const std::string& expected) {
        std::string text = r.key + " :";
        for (size_t i = 0; i < r.values.size(); ++i) text += (i ? ", " : " ") + r.values[i];
        drop_key_data_record("\"" + printable_text(text, 40) + "\": " + expected +
                             "; the places after it are not read");
        return false;
    }
};

}  // namespace

void parse_places(FILE* file) {
    if (!file) return;
    place_reader reader;
    for (key_data r = read_key_data(file); !r.key.empty(); r = read_key_data(file))
        if (!reader.record(r)) break;
    // The lock is taken only after the whole file has been read, and the collected places go in
    // together.
    const std::lock_guard lock(scene_lock());
    auto& table = places_under_lock();
    for (size_t i = 0; i < reader.read.size(); ++i)
        table[reader.bodies[i]].items[reader.read[i].first] = reader.read[i].second;
}

bool load_place_file(const std::string& name) {
    // Run by a command of a file, the lines name that command's place first.
    if (!stays_inside_directory(name)) {
        report_running_command_problem(printable_text(name, 400) +
                                       ": refused: a place file is read from the data directory only");
        return false;
    }
    const std::string path = make_path(directories[DIR_DATA], name);
    std::string why;
    if (const unique_file file{open_named_file(path, TEXT_FILE, why)}) {
        const key_data_file_scope report(path, "its named places are not shown");
        parse_places(file.get());
    } else
        report_running_command_problem("Cannot open " + printable_text(path, 400) + ": " + why +
                                       ": its named places are not shown");
    return true;
}
