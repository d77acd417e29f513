#pragma once
// Asterisms: every straight-line figure on the sky (constellation figures and boundaries, popular
// asterisms), read from JSON files into named groups, and the collections that scripts define to
// choose what is drawn, in which colour. Both maps are changed and read under the scene lock: the
// commands run on the timer and listener threads while the views draw them.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/vector.h"
#include "formats/color_table.h"
#include "formats/key_groups.h"

// The object a point names, as last looked up, and the object table's version then: figures are
// drawn every frame, and a lookup by key costs more than the rest of the point.
struct space_point_lookup {
    uint64_t table_version = UINT64_MAX;
    int index = -1;
};

struct kvl_space_point {
    int type = 0;              // 0: the scene object named by key, looked up when drawn; else fixed
    std::string key;           // object key of an object point
    vector3<double> position;  // scene frame (ecliptic J2000, parsecs) of a fixed point
    mutable space_point_lookup lookup{};  // written under the scene lock
};
constexpr int SPACE_POINT_OBJECT = 0;
constexpr int SPACE_POINT_FIXED = 2;

using kvl_space_line = std::vector<kvl_space_point>;

struct kvl_space_lines {
    std::vector<kvl_space_line> lines;
    std::string color_key;  // empty or unknown: the collection's colour

    // Throws std::invalid_argument when the colour table lacks the key.
    RGBAf get_color() const;
    void set_color_key(std::string key) { color_key = std::move(key); }
};

struct asterism : kvl_space_lines {
    std::string label_key;  // empty: no label
    vector3<float> label_position;
    bool label_at_distance = false;
    float label_fade_in_from = 0, label_fade_in_to = 0;
    float line_width = 1;

    void set_label_key(std::string key) { label_key = std::move(key); }
};

struct asterism_collection {
    std::string astr_group_key;
    std::string key_group;
    std::string color_key;
    bool fade_space_mode = true;
};

// Group name -> asterism key -> asterism; loading adds, nothing removes.
using asterism_group = std::unordered_map<std::string, asterism>;
extern std::unordered_map<std::string, asterism_group> asterism_map;
extern std::unordered_map<std::string, asterism_collection> asterism_collection_map;

// "EQU(ra,dec[,d])" (degrees, parsecs, d = 100 by default) is a fixed point turned into the scene
// frame; any other text is an object point of that key. Throws std::invalid_argument or
// std::out_of_range for a malformed equatorial text.
kvl_space_point parse_space_point(std::string_view text);

// Adds the file's asterisms to the group named by its first member in byte order. A missing file,
// invalid JSON or a top-level value that is not an object loads nothing.
void load_asterisms_json(const std::string& path);

// The asterism of a key in a group; null when either is missing. Under the scene lock.
const asterism* find_asterism(const std::string& group, const std::string& key);
// Whether any group holds an asterism of that key.
bool is_asterism_key(const std::string& key);
// The collection of that name; null when it is missing. Under the scene lock.
const asterism_collection* find_collection(const std::string& name);

// A collection and the members of its key group.
struct collection_members {
    const asterism_collection* collection = nullptr;
    const key_group* members = nullptr;
};
// Both null when the collection or its key group is missing. The pointers hold while the caller
// keeps the scene lock.
collection_members find_collection_members(const std::string& name);
