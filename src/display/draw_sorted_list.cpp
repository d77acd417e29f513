#include "display/draw_sorted_list.h"

#include <algorithm>

#include "gfx/draw_list_state.h"
#include "scene/object_storage.h"
#include "scene/object_table.h"
#include "scene/z_list.h"

namespace {

// The one star whose drawing leaves a state the next entry must not inherit.
constexpr int state_leaking_star = 27989;

entry_drawer full_drawer(int kind) {
    const draw_entry_services& d = draw_entry_calls;
    switch (kind) {
    case OBJECT_SUN:
        return d.sun;
    case OBJECT_PLANET:
        return d.planet;
    case OBJECT_SATELLITE:
        return d.satellite;
    case OBJECT_SMALL_BODY:
        return d.small_object;
    case OBJECT_OORT_CLOUD:
        return d.oort_cloud;
    case OBJECT_STAR:
        return d.star;
    case OBJECT_S_STAR:
        return d.s_star;
    case OBJECT_GALACTIC_CENTER:
        return d.black_hole;
    case OBJECT_GLOBULAR_CLUSTER:
        return d.globular_cluster;
    case OBJECT_MASER_SOURCE:
        return d.keso_objects;
    case OBJECT_OUR_GALAXY:
        return d.milky_way_inside;
    case OBJECT_NEARBY_GALAXY:
        return d.galaxy_image;
    case OBJECT_SPACECRAFT:
        return d.spacecraft;
    case OBJECT_LABEL:
        return d.object_label;
    case OBJECT_SUBTITLE:
        return d.object_subtitle;
    default:
        return nullptr;
    }
}

bool is_state_leaking_star(const kvl_object& e) {
    const auto number = draw_entry_calls.star_catalogue_number;
    return e.kind == OBJECT_STAR && number && number(e.index) == state_leaking_star;
}

void draw_point_entry(const kvl_draw_struct& draw, int index, const kvl_object& e, bool reset) {
    const draw_entry_services& d = draw_entry_calls;
    entry_drawer drawer = e.kind == OBJECT_SMALL_BODY      ? d.small_object_point
                          : e.kind == OBJECT_NEARBY_GALAXY ? d.galaxy_point
                                                           : nullptr;
    if (drawer) {
        drawer(draw, index, e, reset);
        return;
    }
    const bool additive = e.kind == OBJECT_GLOBULAR_CLUSTER || e.kind == OBJECT_MASER_SOURCE;
    draw_point_marker(draw, e.offset, e.fade, additive);
}

}  // namespace

void draw_list_entry(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset) {
    if (reset && entry.kind != OBJECT_STAR) reset_draw_list_state();
    if (entry.as_point == 1) {
        draw_point_entry(draw, index, entry, reset);
        return;
    }
    if (entry_drawer drawer = full_drawer(entry.kind)) drawer(draw, index, entry, reset);
}

void draw_sorted_list(const kvl_draw_struct& draw, bool near) {
    if (!draw.z_list) return;
    const z_list& list = *draw.z_list;
    const auto& elements = near ? list.near_list : list.far_list;
    const int count = std::min<int>(near ? list.near_count : list.far_count, int(elements.size()));
    push_draw_list_state();
    const kvl_object* previous = nullptr;
    bool after_leaking_star = false;
    for (int k = count - 1; k >= 0; --k) {
        const int index = elements[size_t(k)].index;
        if (index < 0 || index >= int(scene_objects.size())) continue;
        const kvl_object& e = scene_objects[size_t(index)].object;
        const bool leaking = is_state_leaking_star(e);
        const bool reset = !previous || previous->kind != e.kind || previous->as_point != e.as_point ||
                           after_leaking_star || leaking;
        draw_list_entry(draw, index, e, reset);
        previous = &e;
        after_leaking_star = leaking;
    }
    pop_draw_list_state();
}
