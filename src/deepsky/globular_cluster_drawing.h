#pragma once
// A globular cluster's draw-list entry.
struct kvl_draw_struct;
struct kvl_object;

void draw_globular_cluster(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
