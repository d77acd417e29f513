#pragma once
// A globular cluster's draw-list entry, its member stars and one bright member.
#include "core/vector.h"

struct kvl_draw_struct;
struct kvl_object;

void draw_globular_cluster(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
// The member model around `centre` (relative to the eye) at the cluster fade, and one bright member.
void draw_globular_cluster_stars(const kvl_draw_struct& view, const vector3<double>& centre, float fade);
void draw_cluster_star(const kvl_draw_struct& view, const vector3<float>& p, float size, int temp_class,
                       float alpha);
