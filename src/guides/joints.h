#pragma once
// What the rest of the system calls of the sky guides and overlays.
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <cstdio>
#include <string>
#include <vector>

#include "formats/color_table.h"
#include "formats/paths.h"
#include "gfx/gfx_services.h"
#include "scene/object_positions.h"

struct kvl_draw_struct;

// Sky guides: the constellation figures, and one family of labelled scale lines registered as
// objects of `object_kind`, named `base_name` and their step number.
void load_constellation_illustrations(const directory_slot& data);
void create_scale_lines(const std::string& base_name, int object_kind);
// Sky guides: the label of an entry of an asterism collection; false when the collection or the
// entry is missing.
bool find_asterism_label(const std::string& collection, const std::string& entry, asterism_label& label);
// Sky guides: the collection key and key-group name behind an asterism-collection selection key;
// false when it is missing.
bool find_asterism_collection(const std::string& selection_key, std::string& collection,
                              std::string& key_group);
// Sky guides: the entry's line set drawn with draw_space_lines; nothing when it is missing.
// `pass_through` points to the fade (a float; null for 1), `flag` is the fade in the space view.
void draw_asterism_lines(const kvl_draw_struct& context, const std::string& collection,
                         const std::string& entry, const void* pass_through, float line_width,
                         const RGBAf& color, bool flag);
// Sky guides: the outline polylines of a constellation illustration; nothing when the name is missing.
// `pass_through` points to the line width (a float; null for 1).
void draw_constellation_illustration_outline(const kvl_draw_struct& context, const std::string& outline_name,
                                             const RGBAf& color, const void* pass_through);
// Sky guides: row `row` of the scale-line table; false for a row it does not hold.
bool scale_line_anchor_row(int row, scale_line_row& out);
// Asterisms, as the commands hand them over; bad items are skipped.
// The asterism file of that name in the data directory.
void cmd_load_asterism_file(const std::string& name);
void cmd_def_asterism_collection(const std::vector<std::string>& items);
// Space-view layers of the sky guides: the coordinate grids, and the constellation and asterism
// figures and names (each tests its own switches).
void draw_celestial_grid(const kvl_draw_struct& context);
void draw_galactic_grid(const kvl_draw_struct& context);
void draw_ecliptic_grid(const kvl_draw_struct& context);
void draw_constellation_lines(const kvl_draw_struct& context);
void draw_constellation_boundaries(const kvl_draw_struct& context);
void draw_constellation_illustrations(const kvl_draw_struct& context);
void draw_constellation_names(const kvl_draw_struct& context);
void draw_asterisms(const kvl_draw_struct& context);
void draw_asterism_names(const kvl_draw_struct& context);
