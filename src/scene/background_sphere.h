#pragma once
// The textured sphere the sky backgrounds are drawn on (the CMB, the galactic centre, the Milky
// Way seen from outside the galaxy), and the turn into the galactic frame they are drawn in.

// Multiplies the current matrix so that galactic coordinates land in the scene frame.
void mult_galactic_matrix();
// A unit sphere of triangle strips in bands of `step` degrees from the +z pole, textured s = 1 - lon / 360,
// t = 1 - lat / 180.
void draw_background_sphere(int step);
