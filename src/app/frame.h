#pragma once
// One frame: its statistics, the scene state, the drawing with the context current and the scene
// lock held, the swap. Main thread only.
struct frame_parameters;

// A stand-alone frame, on a paint message.
void render_frame_on_paint();
// A network-mode frame, from the loop when a frame was requested.
void render_frame();
// The camera placed for the current state without drawing: a frame asked for and never drawn,
// because the program quits first, leaves the state it was sent rather than the one it last drew.
void place_camera_without_drawing();

// Both routines start their statistics afresh on their next frame.
void reset_first_frames();
