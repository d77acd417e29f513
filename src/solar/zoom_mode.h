#pragma once
// What mode ZOOM does to the bodies' positions: in the space view the Moon stands f2 of the zoom
// row times farther from the Earth (zoom_magnification.h); every other distance stays true.
// A ZOOM change may arrive on any thread; the positions and the orbit rings follow at the next update
// on the main thread.

// Asks the next position update to set the distance factors and re-evaluate every body for the
// current time.
void apply_zoom_mode();
// Whether a ZOOM change waited; if so every satellite's distance factor is set for the current
// modes. Main thread.
bool take_zoom_change();
// The distance factor of a satellite orbit of that frame under the current modes.
double satellite_distance_factor(int frame);
