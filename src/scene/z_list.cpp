/*
 * Prepares and sorts a view's three draw lists. reset_z_list zeroes the counts and grows the
 * vectors; sort_z_list orders only the filled front of each.
 */
#include "scene/z_list.h"

#include <algorithm>

void reset_z_list(z_list& list, int objects) {
    // A negative or zero object count gives n = 0, so the vectors are left as they are.
    const size_t n = objects > 0 ? size_t(objects) : 0;
    list.object_count = int32_t(n);
    list.near_count = list.far_count = list.label_count = 0;
    for (auto* v : {&list.near_list, &list.far_list, &list.label_list})
        if (v->size() < n) v->resize(n);
}

void sort_z_list(z_list& list) {
    // Only the first near_count entries are sorted; entries beyond them are left from earlier
    // frames.
    std::sort(list.near_list.begin(), list.near_list.begin() + list.near_count);
    std::sort(list.far_list.begin(), list.far_list.begin() + list.far_count);
    std::sort(list.label_list.begin(), list.label_list.begin() + list.label_count);
}
