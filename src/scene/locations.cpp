#include "scene/locations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include <nlohmann/json.hpp>

#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/json_text.h"
#include "formats/key_data.h"
#include "formats/line_problems.h"
#include "formats/locks.h"
#include "formats/number_range.h"
#include "formats/printable_text.h"
#include "gfx/ui_strings.h"
#include "script/command_limits.h"

vector_map<location, std::string> location_list;

namespace {

// Members in file order, as the sites appear in menus.
using json = nlohmann::ordered_json;

bool empty_pending = false;

// A site's own member that the parser adds: the line of its "{" and the members it gave twice. No
// member of the file begins with a NUL.
const std::string SITE_NOTE("\0\2site", 6);

// Follows the parser through the text: a member given again in one object is not read, so that the
// first stands, as a reader of the file expects; each site is noted with its line.
struct member_check {
    struct open_value {
        bool object = false;
        int line = 0;
        std::vector<std::string> names;
        std::vector<std::string> twice;  // of a site
    };
    json_token_lines lines;
    std::vector<std::string>* named;
    std::vector<open_value> open;
    size_t objects = 0, members = 0;

    static int line_of(const std::vector<int>& lines, size_t& seen) {
        return seen < lines.size() ? lines[seen++] : 0;
    }
    // The objects of a group's list are its sites.
    bool is_site(size_t depth) const { return depth == 2 && open.size() > 2 && !open[1].object; }

    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        const size_t d = size_t(std::max(depth, 0));
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            open.resize(d + 1);
            open[d] = open_value{};
            open[d].object = event == json::parse_event_t::object_start;
            if (open[d].object) open[d].line = line_of(lines.objects, objects);
            return true;
        case json::parse_event_t::key:
            return first_member(d, parsed.get<std::string>(), line_of(lines.members, members));
        case json::parse_event_t::object_end:
            if (is_site(d)) parsed[SITE_NOTE] = json::array({open[d].line, open[d].twice});
            return true;
        default:
            return true;
        }
    }

    bool first_member(size_t depth, const std::string& name, int line) {
        // A name that is no UTF-8 is named as such.
        if (depth == 0 || depth > open.size() || json_mark_of(name) != json_mark::none) return true;
        open_value& in = open[depth - 1];
        if (std::find(in.names.begin(), in.names.end(), name) == in.names.end()) {
            in.names.push_back(name);
            return true;
        }
        const std::string shown = "\"" + printable_text(name, 40) + "\" at line " + std::to_string(line);
        if (depth == 1) {
            if (named)
                named->push_back("the group name " + shown + " is given again; its sites are left out");
        } else if (depth >= 3 && is_site(2)) {
            open[2].twice.push_back("the member " + shown + " is given again; the first is read");
        }
        return false;
    }
};

// The line of a site's "{" and the members it gave twice, each described.
int site_note(const json& object, std::vector<std::string>& twice) {
    const auto note = object.find(SITE_NOTE);
    if (note == object.end() || !note->is_array() || note->size() != 2) return 0;
    for (const json& what : (*note)[1]) twice.push_back(what.get<std::string>());
    return (*note)[0].get<int>();
}

constexpr number_range LONGITUDE = from_to(-360, 360);
constexpr number_range LATITUDE = from_to(-90, 90);
constexpr number_range TIME_ZONE = from_to(MIN_TIME_ZONE_HOURS, MAX_TIME_ZONE_HOURS);
// A skyline's image spans its height above the horizon; none spans nothing or more than up to the zenith.
constexpr number_range SKYLINE_HEIGHT{0, bound::open, 90, bound::closed};

json_mark mark_of(const json& value) {
    return value.is_string() ? json_mark_of(value.get_ref<const std::string&>()) : json_mark::none;
}

bool is_huge_number(const json& value) {
    return mark_of(value) == json_mark::huge_number;
}

bool is_bad_text(const json& value) {
    return mark_of(value) == json_mark::bad_text;
}

bool is_text(const json& value) {
    return value.is_string() && mark_of(value) == json_mark::none;
}

// A value as the file has it, printed safely.
std::string value_text(const json& value) {
    if (is_huge_number(value)) return printable_text(json_mark_text(value.get_ref<const std::string&>()), 40);
    // Already printed safely, line and byte with it.
    if (is_bad_text(value)) return std::string(json_mark_text(value.get_ref<const std::string&>()));
    return printable_text(value.dump(-1, ' ', false, json::error_handler_t::replace), 40);
}

// `name value problem; what range was expected`.
std::string fault(const std::string& name, const json& value, const char* problem, const std::string& what) {
    return name + " " + value_text(value) + " " + problem + "; " + what + " was expected";
}

// A number that a float holds, within `range`; else what is wrong with it.
std::string read_float(const json& value, const std::string& name, const char* what, number_range range,
                       float& out) {
    const std::string expected = std::string(what) + " " + range.text();
    if (!value.is_number())
        return fault(name, value, is_huge_number(value) ? "is out of range" : "is not a number", expected);
    const double number = value.get<double>();
    if (!range.contains(number) || std::abs(number) > std::numeric_limits<float>::max())
        return fault(name, value, "is out of range", expected);
    out = float(number);
    return {};
}

// An optional member's number; "" when it is absent or read. A member that is not read is left as
// if the file had not given it.
std::string read_member(const json& object, const char* member, const char* what, number_range range,
                        float& out, bool* given = nullptr) {
    const auto found = object.find(member);
    if (found == object.end()) return {};
    std::string f = read_float(*found, std::string("\"") + member + "\"", what, range, out);
    if (given) *given = f.empty();
    return f;
}

// [file, height, azimuth], trailing entries optional; all three keep their defaults when it is wrong.
std::string read_skyline(const json& object, const char* member, std::string& file, float& height,
                         float& azimuth) {
    const auto found = object.find(member);
    if (found == object.end()) return {};
    const std::string name = std::string("\"") + member + "\"";
    const json& a = *found;
    if (a.is_array() && !a.empty() && is_bad_text(a[0])) return name + " file name " + value_text(a[0]);
    if (!a.is_array() || (!a.empty() && !is_text(a[0])))
        return fault(name, a, "is no skyline", "[file name, height, azimuth]");
    float h = height, az = azimuth;
    if (a.size() > 1)
        if (std::string f =
                read_float(a[1], name + " height", "an angular height in degrees", SKYLINE_HEIGHT, h);
            !f.empty())
            return f;
    if (a.size() > 2)
        if (std::string f = read_float(a[2], name + " azimuth", "an azimuth in degrees", any_finite, az);
            !f.empty())
            return f;
    if (!a.empty()) file = a[0].get<std::string>();
    height = h;
    azimuth = az;
    return {};
}

// The "Labels" texts, each "LANG_ID:text" or a text without a colon; what is wrong with them, else "".
std::string check_labels(const json& object) {
    const auto found = object.find("Labels");
    if (found == object.end()) return {};
    bool texts = found->is_array();
    if (texts)
        for (const json& entry : *found) texts = texts && is_text(entry);
    return texts ? std::string()
                 : fault("\"Labels\"", *found, "is no list of texts", "[\"LANG_ID:text\", ...]");
}

// A site's name, in whichever language, holds no byte that is no UTF-8; else what holds one.
std::string bad_label(const json& object) {
    const auto found = object.find("Labels");
    if (found != object.end() && found->is_array())
        for (const json& entry : *found)
            if (is_bad_text(entry)) return "\"Labels\" text " + value_text(entry);
    return {};
}

// The members whose names hold a byte that is no UTF-8, each named: they are not read.
void name_bad_members(const json& object, const std::string& site, std::vector<std::string>& named) {
    for (const auto& [name, value] : object.items())
        if (json_mark_of(name) == json_mark::bad_text)
            named.push_back(site + "the member name " + std::string(json_mark_text(name)) +
                            "; the member is not read");
}

// The text for `lang_id`, else the last text without a language, else "Undefined".
std::string label_text(const json& object, const std::string& lang_id) {
    const auto found = object.find("Labels");
    if (found == object.end() || !check_labels(object).empty()) return "Undefined";
    std::optional<std::string> plain;
    for (const json& entry : *found) {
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

std::string read_position(const json& object, location& site) {
    const auto pos = object.find("Pos");
    if (pos == object.end() || !pos->is_array() || pos->size() < 2)
        return pos == object.end() ? "no \"Pos\"; [longitude, latitude] was expected"
                                   : fault("\"Pos\"", *pos, "is no position", "[longitude, latitude]");
    if (std::string f =
            read_float((*pos)[0], "\"Pos\" longitude", "a longitude in degrees", LONGITUDE, site.longitude);
        !f.empty())
        return f;
    return read_float((*pos)[1], "\"Pos\" latitude", "a latitude in degrees", LATITUDE, site.latitude);
}

// The optional members; each that is wrong is described in `faults` and keeps its default.
void read_optional(const json& object, location& site, std::vector<std::string>& faults) {
    const auto note = [&](std::string f) {
        if (!f.empty()) faults.push_back(std::move(f));
    };
    note(read_member(object, "EllipsoidalHeight", "a height in metres", any_finite, site.ellipsoidal_height));
    note(read_member(object, "TimeDelta", "a time zone in hours east of UT", TIME_ZONE, site.time_delta,
                     &site.has_time_delta));
    note(read_skyline(object, "SkylineDay", site.day_skyline, site.day_skyline_height,
                      site.day_skyline_azimuth));
    note(read_skyline(object, "SkylineNight", site.night_skyline, site.night_skyline_height,
                      site.night_skyline_azimuth));
    float km = 0;
    note(read_member(object, "SkylineAreaRadius", "a radius in kilometres", at_least_zero, km));
    site.skyline_area_radius = km / EARTH_RADIUS_FOR_SKYLINE_KM;
    note(check_labels(object));
}

// The site, or what leaves it out; `where` names it while it has no key. What of a site that is
// read is not read with it is described in `named`, each with its consequence.
std::string read_location(const json& object, const std::string& lang_id, const std::string& where,
                          parsed_location& p, std::vector<std::string>& named) {
    constexpr const char* SITE = "a site {\"Key\": text, \"Pos\": [longitude, latitude], ...}";
    if (!object.is_object()) return fault(where + ":", object, "is no site", SITE);
    std::vector<std::string> twice;
    p.line = site_note(object, twice);
    const auto key = object.find("Key");
    if (key != object.end() && is_bad_text(*key)) return where + ": \"Key\" " + value_text(*key);
    if (key == object.end() || !is_text(*key)) {
        name_bad_members(object, where + ": ", named);
        for (const std::string& t : twice) named.push_back(where + ": " + t);
        return where + ": no \"Key\" text; " + SITE + " was expected";
    }
    p.key = key->get<std::string>();
    const std::string site = "the site \"" + printable_text(p.key, 40) + "\": ";
    name_bad_members(object, site, named);
    for (const std::string& t : twice) named.push_back(site + t);
    if (std::string f = read_position(object, p.site); !f.empty()) return site + f;
    if (std::string f = bad_label(object); !f.empty()) return site + f;
    std::vector<std::string> faults;
    read_optional(object, p.site, faults);
    for (const std::string& f : faults) named.push_back(site + f + "; the site is read without it");
    p.site.label_key = LOCATION_LABEL_PREFIX + p.key;
    p.label_text = label_text(object, lang_id);
    return {};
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

std::string site_at(const parsed_location& p) {
    return "the site \"" + printable_text(p.key, 40) + "\" at line " + std::to_string(p.line);
}

std::optional<std::vector<parsed_location>> parse_locations(std::string_view text, const std::string& lang_id,
                                                            std::vector<std::string>* named) {
    // Named only when the text parses.
    std::vector<std::string> groups_twice;
    json_token_lines lines;
    const std::string parser_text = json_text_for_parser(text, nullptr, &lines);
    member_check check{std::move(lines), &groups_twice, {}, 0, 0};
    const json document = json::parse(parser_text, std::ref(check), false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    if (named) named->insert(named->end(), groups_twice.begin(), groups_twice.end());
    std::vector<parsed_location> found;
    for (const auto& [name, group] : document.items()) {
        if (json_mark_of(name) == json_mark::bad_text) {
            if (named)
                named->push_back("the group name " + std::string(json_mark_text(name)) +
                                 "; its sites are left out");
            continue;
        }
        const std::string group_name = "\"" + printable_text(name, 40) + "\"";
        if (!group.is_array()) {
            if (named) named->push_back(fault(group_name, group, "is no list of sites", "[{site}, ...]"));
            continue;
        }
        for (size_t i = 0; i < group.size(); ++i) {
            parsed_location p;
            const std::string where = "site " + std::to_string(i + 1) + " of " + group_name;
            std::vector<std::string> not_read;
            std::string f = read_location(group[i], lang_id, where, p, not_read);
            const auto same_key =
                std::find_if(found.begin(), found.end(),
                             [&](const parsed_location& before) { return before.key == p.key; });
            if (f.empty() && same_key != found.end())
                f = site_at(p) + " has the key of the site at line " + std::to_string(same_key->line);
            if (f.empty()) found.push_back(std::move(p));
            if (!named) continue;
            named->insert(named->end(), not_read.begin(), not_read.end());
            if (!f.empty()) named->push_back(f + "; the site is left out");
        }
    }
    return found;
}

void start_location_files() {
    const std::lock_guard lock(scene_lock());
    empty_pending = true;
}

void load_location_file(const std::string& path, const std::string& lang_id) {
    std::string why;
    const std::optional<std::string> text = read_named_file(path, TEXT_FILE, why);
    if (!text) {
        report_file_problem(path, "cannot be opened (" + why + "): its landing sites are missing");
        return;
    }
    std::vector<std::string> faults;
    const std::optional<std::vector<parsed_location>> sites = parse_locations(*text, lang_id, &faults);
    if (!sites) {
        report_file_problem(path, "not a JSON object of location groups: its landing sites are missing");
        return;
    }
    const std::lock_guard lock(scene_lock());
    if (empty_pending) location_list.clear();
    empty_pending = false;
    for (const parsed_location& p : *sites) {
        // The first of a program's files to give a key keeps it, as within one file.
        if (location_list.find(p.key) >= 0) {
            faults.push_back(site_at(p) +
                             " has the key of a site of an earlier location file; the site is left out");
            continue;
        }
        set_ui_text(p.site.label_key, p.label_text);
        location_list.append(p.site, p.key);
    }
    if (location_list.size() == 0) location_list.append(default_location(), DEFAULT_LOCATION_KEY);
    line_problems named(path);
    for (const std::string& what : faults) named.add(0, what);
    named.finish("site or value", "sites or values");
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
