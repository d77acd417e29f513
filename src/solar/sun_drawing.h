#pragma once
// The Sun in the space view: a lit textured sphere, a point when it is tiny, and an additive glare
// fan; its radius, glare radius and colour. Drawing on the main thread with the context current.
#include <array>

#include "core/kvl_object.h"
#include "gfx/billboards.h"

struct kvl_draw_struct;

// Sun temperature in kelvin (single precision, as the colour was always made from it).
inline constexpr float SUN_TEMPERATURE = 5289.855f;

// Parsecs, with the Sun's magnification of the current ZOOM row for the main mode (1 the space view).
double get_sun_radius(int main_mode);
double get_sun_glare_radius(int main_mode);

// The black body of the Sun's temperature through XYZ and linear sRGB into encoded sRGB.
std::array<float, 3> calc_sun_color();
// calc_sun_color made once.
const std::array<float, 3>& sun_color();

// Opacity of the Sun at a space-view scale: 1 up to 30000, then falling to 0 at 500000.
float sun_alpha(float view_scale);
// Opacity of the glare of a Sun `distance` parsecs away: 0 (not drawn) at or below 0.02, else at most 1.
float sun_glare_alpha(double distance);

// Draw-list entry of kind 2: the Sun at entry.offset (camera-relative), pulled in by entry.pull_in.
void draw_sun_entry(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_sun_sphere(const kvl_draw_struct& draw, double radius, const std::array<float, 3>& color);
void draw_sun_glare(const camera_pose& camera, double size, float alpha);
