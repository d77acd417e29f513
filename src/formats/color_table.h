#pragma once
// The named colour table: every colour drawn by name is looked up here by its colour key. Changes
// (settings at start-up, SetColors, a table received from the controller) and drawing run under the
// scene lock; an index stays valid until the table is replaced as a whole.
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct RGBAf {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const RGBAf&) const = default;
};

struct default_color_tag {
    std::string key;
    std::string value;  // "#RRGGBB" or "#RRGGBBAA"
};

struct key_color_pair {
    std::string key;
    RGBAf color;
};

// The 51 built-in colours in their fixed order; the settings store them at indices 0 to 50.
extern const std::vector<default_color_tag> default_color_list;

struct color_table {
    std::vector<RGBAf> colors;         // a colour's position is its index
    std::map<std::string, int> index;  // byte-wise key order
};

extern color_table named_colors;

// "#RRGGBB" (alpha 1) or "#RRGGBBAA", each field / 255; anything else throws std::invalid_argument.
RGBAf parse_color_value(std::string_view text);
// Two characters read as a base-16 number by the C rules (blanks and a sign accepted, digits up to
// the first other character), divided by 255; no digit throws std::invalid_argument.
float parse_hex_byte(const char* two_characters);

// Replaces the colour of a known key at its index, or appends a new key; returns the index.
int set_named_color(const key_color_pair& pair);
// Throws std::invalid_argument when the key is absent (keys compare byte-wise).
int get_color_index(std::string_view key);
// The caller holds the scene lock and an index obtained from this table.
const RGBAf& color_at(int index);
void clear_color_table();
// A valid index for any key: a key missing from the table gets its built-in colour back, or opaque
// red (what the drawers show for an unknown key) when it has none.
int resolve_color_index(const std::string& key);

// parse_color_value, then set_named_color; throws like parse_color_value.
int set_color_by_key(const std::string& key, std::string_view value_text);
// One "NAME:VALUE" item; an item without ":" or with a malformed value changes nothing.
void set_color_from_text(std::string_view item);
// The SetColors command: each item in order, only while the settings allow outside colour changes.
void cmd_set_colors(const std::vector<std::string>& items);
