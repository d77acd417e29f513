#pragma once
// One frame: its statistics, the scene state, the drawing with the context current and the scene
// lock held, the swap. Main thread only.
struct frame_parameters;

// A stand-alone frame, on a paint message.
void render_frame_on_paint();
// A network-mode frame, from the loop when a frame was requested.
void render_frame();

// The current display mode's draw window and its screen overlays; nothing while a video plays.
void draw_current_window_frame(const frame_parameters* frame);
// Clears colour and depth, then renders every scene of the draw window in order.
void draw_window_scenes(int draw_window, const frame_parameters* frame);
// The 2-D pass of the current draw window: its scenes' buttons when asked for, then the overlays.
void draw_current_window_2d(bool with_buttons);

// Both routines start their statistics afresh on their next frame.
void reset_first_frames();
