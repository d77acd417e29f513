#pragma once
// Drawing a view's pass list back to front: each entry handed to the drawer of its kind, with a flag
// that tells it to set the GL state afresh.
#include <functional>

#include "core/kvl_object.h"
#include "gfx/kvl_draw_struct.h"

using list_visitor = std::function<void(int index, const kvl_object& entry, bool reset)>;

// Visits the near-pass list (near true) or the far-pass list of draw.z_list, largest key first, with
// the flag that asks for the state afresh: at the first entry, a change of kind or of point form, and
// on both sides of the one star whose drawing leaves a state the next entry must not inherit.
// Indices outside the scene table are skipped.
void walk_sorted_list(const kvl_draw_struct& draw, bool near, const list_visitor& visit);
// The near-pass list (near true) or the far-pass list of draw.z_list, largest key first.
void draw_sorted_list(const kvl_draw_struct& draw, bool near);
// One entry by its kind.
void draw_list_entry(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
