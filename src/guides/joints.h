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

// Sky guides and overlays; a width and height of 0 mean the whole draw window.
void draw_screen_overlays(int draw_window, int width, int height);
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
// Sky guides: the object key of attached subtitle `subtitle`'s window; empty when it has none.
std::string subtitle_object_key(int subtitle);
// Places, asterisms and subtitles, as the commands hand them over; bad items are skipped.
void parse_places(FILE* file);
void cmd_set_place(const std::vector<std::string>& items);
void cmd_set_all_places(const std::vector<std::string>& items);
void cmd_remove_places(const std::vector<std::string>& items);
// The asterism file of that name in the data directory.
void cmd_load_asterism_file(const std::string& name);
void cmd_def_asterism_collection(const std::vector<std::string>& items);
void cmd_set_subtitle(const std::vector<std::string>& items);
void cmd_delete_subtitle_windows(const std::vector<std::string>& items);
// Every entry of the place map erased.
void clear_places();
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
// Place names: the collection of a body's key (null when there is none), drawn over the body.
struct Places;
struct TopoSphere;
struct camera_state;
Places* find_places_of_object(const std::string& key);
void draw_places_on_body(Places* places, TopoSphere* topography, const camera_state& camera, float screen_w,
                         float screen_z, float label_size, bool landing_off);
// Planetarium view: every object-attached subtitle in list order.
void draw_object_subtitle_planetarium(const kvl_draw_struct& context);
