#pragma once
// A view's depth-sorted draw lists: the near pass, the far pass and the labels, each of
// {scene-object index; depth key}. The caller owns one per rendered view; the vectors only grow.
#include <cstdint>
#include <vector>

struct z_list_elem {
    int32_t index = 0;
    float key = 0;
    bool operator<(const z_list_elem& other) const { return key < other.key; }
};

struct z_list {
    int32_t object_count = 0;
    int32_t near_count = 0;
    int32_t far_count = 0;
    std::vector<z_list_elem> near_list;
    std::vector<z_list_elem> far_list;
    int32_t label_count = 0;
    std::vector<z_list_elem> label_list;
};

// Counts zeroed and each vector grown to at least `objects` (never shrunk).
void reset_z_list(z_list& list, int objects);
// Each list sorted by key ascending; equal keys keep no defined order.
void sort_z_list(z_list& list);
