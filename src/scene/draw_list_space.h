#pragma once
// The space-view draw list: per view, every scene object is tested for visibility, sized, faded,
// given a depth and a pass, and put into the view's z_list.
#include <vector>

#include "core/kvl_object.h"
#include "gfx/kvl_draw_struct.h"

// Results of prepare_scene_object.
enum draw_pass : int { PASS_HIDDEN = 0, PASS_NEAR = 1, PASS_FAR = 2, PASS_BOTH = 3 };

// Label modes: none, an object at least 5 pixels wide (or a label or subtitle), a smaller one.
enum label_mode : int { LABEL_NONE = 0, LABEL_LARGE = 1, LABEL_SMALL = 2 };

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
// Globals the list build writes and the star drawing reads.
extern float star_sprite_scale;
extern float s_star_scale;

// The star brightness factor (float command 95); 1 when unset or not positive.
double star_brightness_divisor();
// The star point-size function of a brightness e; 0 without its tables, for e < 0 or not finite.
double star_point_size(double e);
// Camera-facing billboard axes toward `direction`: a = unit(camera up x d), b = a x d. Left as they
// are for a zero direction or one along the camera's up.
void facing_axes(const kvl_draw_struct& draw, const vector3<double>& direction, vector3<float>& a,
                 vector3<float>& b);

// Shared fade ramps.
float fade_in(double t);
float fade_out(double c);
// (x / g)^4 below g, else 1, with g the fade angle (7 degrees times FadeAngleFactor).
float angle_fade(double x);
