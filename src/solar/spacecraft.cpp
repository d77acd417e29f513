/*
 * Loads spacecraft from "spacecraft.dat": each listed definition file is opened inside the
 * spacecraft directory and parsed, its model and trajectory are loaded, and the craft is appended
 * to spacecraft_list under its key. spacecraft_positions is then sized to the list, and
 * add_spacecraft_labels registers objects in table order, so list index, scene object and position
 * slot all agree. Per-language names are read again from the same definition files on each call.
 * Each position update adds the trajectory point at jd to the origin body's current position.
 */
#include "solar/spacecraft.h"

#include <cstdio>
#include <utility>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/kvl_object.h"
#include "core/planet_positions.h"
#include "core/spacecraft_positions.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/line_problems.h"
#include "formats/list_file.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/list_commands.h"
#include "script/object_table.h"
#include "solar/model_files.h"
#include "solar/ppi_file.h"

vector_map<spacecraft> spacecraft_list;

namespace {

// Index bucket count passed to resample_trajectory for every spacecraft trajectory.
constexpr int TRAJECTORY_INDEX_BUCKETS = 100;
constexpr float LABEL_ANGLE = 0.08726646f;  // 5 degrees

// Removes one trailing CR only, so names from files with CRLF line ends still match.
std::string without_cr(std::string name) {
    if (!name.empty() && name.back() == '\r') name.pop_back();
    return name;
}

// The file inside the directory; null, with a line on stderr, for a name that would leave it, and
// with `why` saying so for a file that does not open or is refused.
FILE* open_definition(const directory_slot& directory, const std::string& file, std::string& why) {
    // Cleared so that a null result with an empty why means the name-leaving case, already
    // reported here; callers report only when why is non-empty.
    why.clear();
    if (!stays_inside_directory(file)) {
        std::fprintf(stderr, "Spacecraft file name leaves its directory, not read: %.200s\n", file.c_str());
        return nullptr;
    }
    return open_named_file(make_path(directory, file), TEXT_FILE, why);
}

// ORIGIN_BARYCENTRE and any other value give the zero vector, so the trajectory point is used as
// it stands.
vector3<double> origin_position(int origin) {
    if (origin == ORIGIN_SUN) return sun_position;
    if (origin == ORIGIN_EARTH) return planet_positions[EARTH_INDEX];
    return {};
}

}  // namespace

void load_spacecraft_list() {
    const directory_slot& directory = directories[DIR_SPACECRAFT];
    const std::string list = make_path(directory, "spacecraft.dat");
    open_failure failure;
    std::optional<std::vector<std::string>> names;
    {
        // Says so when the list ends inside a line; read again for each language, it does not.
        const key_data_file_scope cut(list);
        names = read_name_list(list, failure);
    }
    // A data set without spacecraft leaves the list out.
    if (!names && !failure.missing) report_unopened(list, failure.why, "no spacecraft is shown");
    // Names that are empty once the CR is removed are skipped.
    if (names)
        for (const std::string& name : *names) {
            const std::string file = without_cr(name);
            if (!file.empty()) load_spacecraft_definition(directory, file);
        }
    // Runs even when the list did not open, so the position slots always match the table's size.
    spacecraft_positions.assign(size_t(spacecraft_list.size()), {});
}

bool load_spacecraft_definition(const directory_slot& directory, const std::string& file) {
    std::string why;
    unique_file stream(open_definition(directory, file, why));
    if (!stream) {
        if (!why.empty()) report_unopened(make_path(directory, file), why, "the spacecraft is not shown");
        return false;
    }
    std::vector<key_value> lines;
    {
        // Says so when the definition ends inside a line; its names, read again for each language,
        // do not say it again.
        const key_data_file_scope cut(make_path(directory, file));
        read_key_value_group(stream.get(), "default", lines);
    }
    // The file is closed before parsing; its lines are already copied into lines.
    stream.reset();
    spacecraft_definition d;
    const bool usable = parse_spacecraft_definition(lines, d);
    // Problems are reported even when the definition turns out unusable.
    line_problems named(make_path(directory, file));
    for (const auto& [line, what] : d.problems) named.add(line, what);
    named.finish();
    if (!usable) return false;
    spacecraft craft;
    craft.key = d.key;
    craft.origin = d.origin;
    // A failed model leaves -1 but the craft is still added.
    craft.model =
        load_model_file(DIR_SPACECRAFT, d.model_file, d.scale_given, d.scale, d.offset_given, d.offset);
    // A trajectory name leaving the directory is not read, yet the craft is still appended.
    if (stays_inside_directory(d.trajectory_file))
        load_spacecraft_trajectory(craft, make_path(directory, d.trajectory_file), TRAJECTORY_INDEX_BUCKETS);
    else
        std::fprintf(stderr, "Trajectory file name leaves its directory, not read: %.200s\n",
                     d.trajectory_file.c_str());
    spacecraft_list.append(std::move(craft), d.key);
    return true;
}

// Resampling happens only after a successful load.
bool load_spacecraft_trajectory(spacecraft& craft, const std::string& path, int count) {
    if (!load_ppi_file(path, craft.trajectory)) return false;
    resample_trajectory(craft.trajectory, count);
    return true;
}

// contains is checked first so an out-of-range k returns false without indexing.
bool spacecraft_started(int k, double jd) {
    return spacecraft_list.contains(k) && spacecraft_list[k].trajectory.loaded &&
           spacecraft_list[k].trajectory.first_time <= jd;
}

void add_spacecraft_labels() {
    // Labels are 0.9 of the object-name size (10 gives 9) and offset by 1.5 km in scene units.
    const float size = 0.9f * global_settings.color.object_name_size;
    const float offset = float(1.5 * KM_IN_PC_EXACT);
    for (int i = 0; i < spacecraft_list.size(); ++i) {
        const std::string& key = spacecraft_list.key(i);
        // The object carries list index i, tying the scene object to spacecraft_list.
        const int object = register_object(kvl_object(OBJECT_SPACECRAFT, i, 0, 1), key);
        add_label(key, object, "NameSpacecraft", 1, size, offset, LABEL_ANGLE, true);
    }
}

bool read_spacecraft_name(const directory_slot& directory, const std::string& file_name,
                          const std::string& lang_id, std::string& key, std::string& name) {
    // A definition that does not open was named when the list was loaded; its names are read again
    // for every program and language.
    std::string why;
    // The CR is stripped here too, since names come straight from the list file.
    unique_file stream(open_definition(directory, without_cr(file_name), why));
    if (!stream) return false;
    key_value_groups groups;
    read_key_value_groups(stream.get(), groups);
    // With no group for lang_id, key and name are left untouched.
    const auto group = groups.square_groups.find(lang_id);
    if (group == groups.square_groups.end()) return false;
    key = last_value(group->second, "KEY");
    name = last_value(group->second, "NAME");
    return !key.empty() && !name.empty();
}

void load_spacecraft_names(const directory_slot& directory, const std::string& file_name,
                           const std::string& lang_id) {
    std::string key, name;
    // The UI string is set only when both KEY and NAME are non-empty.
    if (read_spacecraft_name(directory, file_name, lang_id, key, name)) set_ui_string(key, name);
}

std::vector<std::string> spacecraft_keys() {
    std::vector<std::string> keys;
    // item.second is the key, so keys come out in table order.
    for (const auto& item : spacecraft_list.items) keys.push_back(item.second);
    return keys;
}

int find_spacecraft_index(const std::string& key) {
    return spacecraft_list.find(key);
}

int spacecraft_count() {
    return spacecraft_list.size();
}

// An invalid index gives the zero vector.
vector3<double> get_spacecraft_position(int i, double jd) {
    if (!spacecraft_list.contains(i)) return {};
    const spacecraft& craft = spacecraft_list[i];
    return origin_position(craft.origin) + interp_trajectory_point(craft.trajectory, jd);
}

void update_spacecraft_positions(double jd) {
    // Resized on every call so the slots follow the list if it has grown since loading.
    spacecraft_positions.resize(size_t(spacecraft_list.size()));
    for (int i = 0; i < spacecraft_list.size(); ++i)
        spacecraft_positions[size_t(i)] = get_spacecraft_position(i, jd);
}
