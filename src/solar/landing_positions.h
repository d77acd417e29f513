#pragma once
// What landing and take-off do to the bodies: the satellites at their true distances on the ground
// (the ZOOM distance factor belongs to the space view), and every position brought up to the
// present time at once. Positions are written on the main thread only: from another thread the
// work is posted there.

// Every satellite's distance factor: 1 when landed, else the current ZOOM row's for the Moon.
void set_satellite_distance_factors(bool landed);
// The rotation models for the current time (0.01 s rule), then the positions, forcibly, and the
// orbit samples.
void bring_positions_up_to_date();
