#pragma once
// The open menus drawn into a view as a cascade of translucent rounded panels, and the blackout
// that covers a view while the screen fades to black. Fixed-function GL on the main thread, inside
// the view's drawing (which holds the scene lock); texts under the font lock.
#include "display/onscreen_menus.h"
#include "formats/color_table.h"
#include "gfx/camera_types.h"
#include "gfx/kvl_draw_struct.h"

// The cascade of menu_stack, the root at the back; (x0, y0, z0) is the root panel's place.
void draw_menus(const kvl_draw_struct& draw, float x0, float y0, float z0);
// The model-view matrix of the cascade: the view's local camera, the base orientation, the view's
// tilt, `angle` less the menu azimuth, the menu elevation and 1.2 x ScreenZ in front.
void apply_menu_transform(const kvl_draw_struct& draw, float angle);
// One panel at (x, y, z); an entry that names no menu draws nothing.
void draw_menu_panel(const menu_state& state, float x, float y, float z, float alpha, float background_alpha);
// The body, highlight band and border of a width x height panel with its top-left corner at the origin.
void draw_menu_background(float width, float height, float radius, float background_alpha, int selected,
                          float row_top);
// The panel gradient at height y: `top` at 0, `bottom` at -height.
void set_menu_bg_color(const RGBAf& top, const RGBAf& bottom, float height, float y, float alpha);
// "MENU_SPEED" from "MENU_SPEED_FMT" and the speed factor; set here only when its text changes.
void update_menu_speed_text();
// The "Blackout" colour at opacity 1 - level over the whole view; level 1 draws nothing.
void draw_blackout(const frustum& near_range, float level);
