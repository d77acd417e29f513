#pragma once
// One frame: its statistics, the scene state, the drawing with the context current and the scene
// lock held, the swap. Main thread only.
struct frame_parameters;

// A stand-alone frame, on a paint message.
void render_frame_on_paint();
// A network-mode frame, from the loop when a frame was requested.
void render_frame();

// Both routines start their statistics afresh on their next frame.
void reset_first_frames();
