#pragma once
// The commands without a value that the command engine owns: the view-angle reset, the landing and
// take-off toggle, redraw and refresh requests, menus, video transport and capture.

// Take-off in the planetarium main mode, landing in the space main mode (the middle mouse button and
// COMMAND_LANDING_TAKEOFF).
void landing_takeoff();
void register_no_param_commands();
// Selection flags, names, labels and minor-body orbits brought up to date: COMMAND_REFRESH, and every
// program or language change.
void rebuild_lists_and_orbits();
