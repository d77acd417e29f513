#pragma once
// The commands without a value that the command engine handles: the view-angle reset, the landing
// and take-off toggle, frame requests and the date set to today.

// Take-off in the planetarium main mode, landing in the space main mode (the middle mouse button and
// COMMAND_LANDING_TAKEOFF).
void landing_takeoff();
void register_no_param_commands();
