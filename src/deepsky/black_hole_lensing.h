#pragma once
// The black-hole lensing: the frame drawn so far is captured and drawn again through a grid whose
// texture coordinates follow the rays bent by the black hole, then the black sphere goes over it.
#include <vector>

#include "core/lensing_profile.h"
#include "core/matrix3.h"
#include "core/vector.h"
#include "gfx/camera_types.h"

inline constexpr int LENSING_GRID = 250;

// What the grid depends on: the view's frustum, the eye-to-scene rotation, the black hole relative to
// the eye (scene frame, parsecs), the screen distance, the frame and texture sizes in pixels.
struct lensing_grid_input {
    frustum view_frustum;
    matrix3<double> eye_to_scene = matrix3<double>::identity();
    vector3<double> black_hole;
    double screen_z = 217.3;
    int width = 0, height = 0;
    int texture_width = 1, texture_height = 1;
};

// The deflection angle (radians) of a ray passing x black-hole units from it; a ray aimed at the
// hole itself is left straight (the black sphere covers it).
double lensing_deflection(const deflection_table& table, double x);
// Texture coordinates of the 250 x 250 grid points, row by row from the bottom of the view.
void lensing_grid_coords(const lensing_grid_input& in, const deflection_table& table, std::vector<float>& s,
                         std::vector<float>& t);
// The smallest power of two at least n, no larger than limit.
int lensing_texture_side(int n, int limit);

struct kvl_draw_struct;
// Draws the captured frame again through the lensing grid over the current viewport.
void draw_lensed_frame(const kvl_draw_struct& view);
struct kvl_object;
void draw_black_hole_lensing(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
