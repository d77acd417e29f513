#pragma once
// The lines that describe one scene object in the information window: a title (its name or
// designation), then "label: value" lines whose labels and most values are UI texts of the current
// language. Rebuilt on every call from the records and the UI string table. Main thread, under the
// scene lock.
#include <string>
#include <vector>

#include "core/kvl_object.h"

struct kvl_draw_struct;
using info_lines = std::vector<std::string>;

// Each appends "T(label): value"; the value is a UI text, raw text, one character or a number.
void info_add_line(info_lines& lines, const char* label, const std::string& value_key);
void info_add_line_raw(info_lines& lines, const char* label, const std::string& text);
void info_add_char_line(info_lines& lines, const char* label, char c);
void info_add_number_line(info_lines& lines, const char* label, int number);

// One routine per kind, each given its own table's index; an index outside the table gives the
// undefined kind's two lines.
void info_sun(info_lines& lines);
void info_planet(int index, info_lines& lines);
void info_satellite(int index, info_lines& lines);
void info_minor_planet(int index, info_lines& lines);
void info_star(int index, info_lines& lines);
void info_s_star(int index, info_lines& lines);
void info_smbh(info_lines& lines);
void info_globular_cluster(int index, info_lines& lines);
void info_maser_source(int index, info_lines& lines);
void info_our_galaxy(info_lines& lines);
void info_galaxy(int index, info_lines& lines);
void info_spacecraft(int index, info_lines& lines);

// Clears `lines` and fills them for the object by its kind. The view is not read.
void compose_object_info(const kvl_object& object, const kvl_draw_struct& draw, info_lines& lines);

// The galaxy type of stage T (barred or not): its UI key and short code ("" for none).
struct galaxy_type_text {
    const char* key;
    std::string code;
};
galaxy_type_text galaxy_type(int t, bool barred);
// The UI key of a minor-planet orbit type; codes outside the table are undefined.
const char* orbit_type_key(int code);
