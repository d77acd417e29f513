#pragma once
// The frame of every overlay fixed to the viewer: a screen plane ScreenZ in front of the view's eye,
// +x right and +y up, under the view's local camera, the display's base orientation and the view's
// tilt. Overlays scale it by ScreenW / 180 first, so that their numbers are in units of a screen
// 180 units wide.
#include <array>

#include "core/quaternion.h"
#include "gfx/kvl_draw_struct.h"

using gl_matrix = std::array<double, 16>;  // column-major

// The view matrix of a camera at p turned by q: the rotation by q's inverse, then the translation
// by -p.
gl_matrix make_view_matrix(const quaternion<double>& q, const vector3<double>& p);
// The HUD frame of a view with that base orientation.
gl_matrix hud_frame_matrix(const kvl_draw_struct& draw, const quaternion<double>& base);
// Loads the HUD frame of the view into the model-view matrix.
void set_camera_fixed_modelview(const kvl_draw_struct& draw);
// set_camera_fixed_modelview, then the scale ScreenW / 180.
void load_hud_units(const kvl_draw_struct& draw);
