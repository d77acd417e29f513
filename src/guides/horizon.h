#pragma once
// The planetarium's ground and horizon: the dark lower hemisphere, the skylines, the eight compass
// letters and the horizon grid with its labels. Main thread, context current, under the scene lock.
#include "gfx/camera_types.h"
#include "gfx/kvl_draw_struct.h"

// The compass keys from the south through the east: S, SE, E, NE, N, NW, W, SW.
extern const char* const compass_keys[8];

// Altitude (radians) of the camera's view direction above the horizon of the target it stands on.
float view_direction_altitude(const camera_state& camera);
// Altitude (radians) of the Sun seen from the camera.
float sun_altitude(const camera_state& camera);
// The ground's opacity for a view altitude (radians): opaque at or above the horizon, fading to one
// half as the view dips 5 degrees below it.
float ground_opacity(float view_altitude);

// The ground's opacity in a view from `camera`: opaque while a body is followed or the view still
// looks where the program turned it onto one, else as ground_opacity gives it for the view's altitude.
float view_ground_opacity(const camera_state& camera);

// In the observer's local frame (x south, y east, z zenith) set by the caller.
void draw_compass(const camera_state& camera);
// The pixels the ground will cover opaquely (none while it is not opaque) written
// into the depth buffer at `depth`, colours untouched; false when there are none. In the frame of
// draw_compass.
bool draw_ground_footprint(const camera_state& camera, float depth);
// Only while the observer stands on a planet or a satellite.
void draw_horizon_grid(const kvl_draw_struct& draw);
