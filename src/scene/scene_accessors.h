#pragma once
// Small accessors of scene-wide state that the views, commands and state archives share.
#include <string>

#include "core/vector.h"
#include "platform/window.h"

// Planet i's and satellite k's positions as the position update left them; the origin for an index
// their tables do not hold.
vector3<double> planet_position_by_index(int i);
vector3<double> satellite_position_by_index(int k);

// Mode FULL_SCREEN set to `kind` when the mode accepts it; kind 1 keeps the rectangle of the monitor
// that holds the window, kind 2 that of the whole virtual screen. Any other kind sets it to 0.
void set_full_screen_kind(window_handle window, int kind);
// The rectangle the last full-screen kind 1 or 2 kept.
window_rect full_screen_area();

// The name this machine goes by (the settings file's "%M").
std::string get_computer_name();
// Eclipse shadows follow the ZOOM magnification of the bodies.
bool eclipse_apply_zoom();
// Colour tables from outside the settings (SetColors, a controller's table) are applied.
bool sync_colors_enabled();
void set_sync_colors(bool on);
// ScreenW / 180 x 2000 / scale: the length that a scale shows across the screen.
double view_scale_factor(double scale);
