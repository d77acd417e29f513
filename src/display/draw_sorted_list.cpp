/*
 * Draws one pass list of a view, either near or far, from draw.z_list. It walks the elements from
 * the last stored back to the first and hands each scene object to a drawer picked by its kind, or
 * to a point drawer when the entry is in point form. walk_sorted_list works out a reset flag for
 * each entry, and draw_list_entry uses that flag to reset the shared draw-list state before
 * drawing. draw_sorted_list wraps the whole walk in a push and pop of that state.
 */
#include "display/draw_sorted_list.h"

#include <algorithm>

#include "bodies/planet_drawing.h"
#include "bodies/satellite_drawing.h"
#include "bodies/small_object_drawing.h"
#include "deepsky/black_hole_lensing.h"
#include "deepsky/globular_cluster_drawing.h"
#include "deepsky/maser_sources.h"
#include "deepsky/milky_way_inside.h"
#include "deepsky/nearby_galaxy_drawing.h"
#include "deepsky/s_star_drawing.h"
#include "deepsky/star_drawing.h"
#include "deepsky/star_services.h"
#include "gfx/draw_list_state.h"
#include "guides/subtitle_drawing.h"
#include "scene/z_list.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "solar/object_label_drawing.h"
#include "solar/oort_cloud_drawing.h"
#include "solar/spacecraft_drawing.h"
#include "solar/sun_drawing.h"

namespace {

// The one star whose drawing leaves a state the next entry must not inherit.
constexpr int state_leaking_star = 27989;

using entry_drawer = void (*)(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);

// Maps a kind to the drawer of its full, non-point form. A kind with no case gives nullptr, and
// draw_list_entry then draws nothing for it.
entry_drawer full_drawer(int kind) {
    switch (kind) {
    case OBJECT_SUN:
        return draw_sun_entry;
    case OBJECT_PLANET:
        return draw_planet_entry;
    case OBJECT_SATELLITE:
        return draw_satellite_entry;
    case OBJECT_SMALL_BODY:
        return draw_small_object;
    case OBJECT_OORT_CLOUD:
        return draw_oort_cloud;
    case OBJECT_STAR:
        return draw_star;
    case OBJECT_S_STAR:
        return draw_s_star;
    case OBJECT_GALACTIC_CENTER:
        return draw_black_hole_lensing;
    case OBJECT_GLOBULAR_CLUSTER:
        return draw_globular_cluster;
    case OBJECT_MASER_SOURCE:
        return draw_keso_objects;
    case OBJECT_OUR_GALAXY:
        return draw_milky_way_inside;
    case OBJECT_NEARBY_GALAXY:
        return draw_galaxy_image;
    case OBJECT_SPACECRAFT:
        return draw_spacecraft;
    case OBJECT_LABEL:
        return draw_object_label;
    case OBJECT_SUBTITLE:
        return draw_object_subtitle;
    default:
        return nullptr;
    }
}

// The kind test runs first, so star_catalogue_number is only called for star entries.
bool is_state_leaking_star(const kvl_object& e) {
    return e.kind == OBJECT_STAR && star_catalogue_number(e.index) == state_leaking_star;
}

// Small bodies and nearby galaxies have their own point drawers. Every other kind gets a generic
// marker at its offset and fade, blended additively only for globular clusters and maser sources.
void draw_point_entry(const kvl_draw_struct& draw, int index, const kvl_object& e, bool reset) {
    if (e.kind == OBJECT_SMALL_BODY) {
        draw_small_object_point(draw, index, e, reset);
        return;
    }
    if (e.kind == OBJECT_NEARBY_GALAXY) {
        draw_galaxy_point(draw, index, e, reset);
        return;
    }
    const bool additive = e.kind == OBJECT_GLOBULAR_CLUSTER || e.kind == OBJECT_MASER_SOURCE;
    draw_point_marker(draw, e.offset, e.fade, additive);
}

}  // namespace

void draw_list_entry(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset) {
    // Stars skip this reset and only see the flag through their own drawer.
    if (reset && entry.kind != OBJECT_STAR) reset_draw_list_state();
    // Only an as_point of exactly 1 takes the point path; any other value goes to the full drawer.
    if (entry.as_point == 1) {
        draw_point_entry(draw, index, entry, reset);
        return;
    }
    if (entry_drawer drawer = full_drawer(entry.kind)) drawer(draw, index, entry, reset);
}

void walk_sorted_list(const kvl_draw_struct& draw, bool near, const list_visitor& visit) {
    if (!draw.z_list) return;
    const z_list& list = *draw.z_list;
    const auto& elements = near ? list.near_list : list.far_list;
    // Clamping to the vector's size means a near_count or far_count larger than the stored
    // elements cannot index past the end.
    const int count = std::min<int>(near ? list.near_count : list.far_count, int(elements.size()));
    const kvl_object* previous = nullptr;
    bool after_leaking_star = false;
    // Runs from the highest position down; with count 3 the visits are elements 2, 1, 0.
    for (int k = count - 1; k >= 0; --k) {
        const int index = elements[size_t(k)].index;
        // A skipped index does not update previous, so the next valid entry is compared with the
        // last one visited.
        if (index < 0 || index >= int(scene_objects.size())) continue;
        const kvl_object& e = scene_objects[size_t(index)].object;
        const bool leaking = is_state_leaking_star(e);
        // Example: star, star, leaking star, star gives true, false, true, true. The leaking star
        // forces a reset on itself, and through after_leaking_star on the entry after it.
        const bool reset = !previous || previous->kind != e.kind || previous->as_point != e.as_point ||
                           after_leaking_star || leaking;
        visit(index, e, reset);
        // previous holds the address of an element of scene_objects, so the visitor must not
        // resize that table during the walk.
        previous = &e;
        after_leaking_star = leaking;
    }
}

void draw_sorted_list(const kvl_draw_struct& draw, bool near) {
    if (!draw.z_list) return;
    // The push before the walk and the pop after it restore the draw-list state however many
    // resets the entries made.
    push_draw_list_state();
    walk_sorted_list(draw, near, [&draw](int index, const kvl_object& e, bool reset) {
        draw_list_entry(draw, index, e, reset);
    });
    pop_draw_list_state();
}
