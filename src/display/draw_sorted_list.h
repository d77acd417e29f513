#pragma once
// Drawing a view's pass list back to front: each entry handed to the drawer of its kind, with a flag
// that tells it to set the GL state afresh.
#include "core/kvl_object.h"
#include "gfx/kvl_draw_struct.h"

using entry_drawer = void (*)(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);

struct draw_entry_services {
    entry_drawer sun = nullptr, planet = nullptr, satellite = nullptr, small_object = nullptr;
    entry_drawer small_object_point = nullptr, oort_cloud = nullptr, star = nullptr, s_star = nullptr;
    entry_drawer black_hole = nullptr, globular_cluster = nullptr, keso_objects = nullptr;
    entry_drawer milky_way_inside = nullptr, galaxy_image = nullptr, galaxy_point = nullptr;
    entry_drawer spacecraft = nullptr, object_label = nullptr, object_subtitle = nullptr;
    // A star's catalogue number; 0 when null.
    int (*star_catalogue_number)(int star) = nullptr;
};

extern draw_entry_services draw_entry_calls;

// The near-pass list (near true) or the far-pass list of draw.z_list, largest key first.
void draw_sorted_list(const kvl_draw_struct& draw, bool near);
// One entry by its kind.
void draw_list_entry(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
