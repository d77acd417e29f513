#pragma once
// The space-view draw list: per view, every scene object is tested for visibility, sized, faded,
// given a depth and a pass, and put into the view's z_list.
#include <vector>

#include "core/kvl_object.h"
#include "gfx/kvl_draw_struct.h"

// Results of prepare_scene_object.
enum draw_pass : int { PASS_HIDDEN = 0, PASS_NEAR = 1, PASS_FAR = 2, PASS_BOTH = 3 };

// Builds draw.z_list and draw.label_modes; `views` consecutive draw structs' side planes are tried.
void build_draw_list_space(kvl_draw_struct* draw, int views);

// Fills entry `index`'s per-frame fields; limits in GL units. Returns a draw_pass. The caller holds
// the scene lock (the build does).
int prepare_scene_object(int index, kvl_object& entry, const kvl_draw_struct* draw, int views,
                         double near_limit, double split, double far_limit, int& label_mode);

// Scene-object indices of the stars that may be visible; storage kept between calls.
const std::vector<int>& collect_visible_stars(const kvl_draw_struct& draw);

// 1 + (4 log10(s / 500))^2 above s = 500, else 1.
double star_size_scale(double view_scale);
// The S-stars' sprite scale the list build writes.
extern float s_star_scale;
