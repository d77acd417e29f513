#pragma once
// The drawing of one draw window with the context current and the scene lock held: its scenes, their
// buttons and the screen overlays. Main thread only.
struct frame_parameters;

// The current display mode's draw window and its screen overlays; nothing while a video plays.
void draw_current_window_frame(const frame_parameters* frame);
// Clears colour and depth, then renders every scene of the draw window in order.
void draw_window_scenes(int draw_window, const frame_parameters* frame);
// The screen overlays of the draw window's scenes (guides/logo_credits.h); a width and height of 0
// take each scene's own area.
void draw_window_screen_overlays(int draw_window, int width, int height);
// The 2-D pass of the current draw window over a drawing area of width x height: its scenes' buttons
// when asked for, then the overlays.
void draw_current_window_2d(bool with_buttons, int width, int height);
