#pragma once
// Landing on the target planet (COMMAND_LAND), taking off from it (COMMAND_TAKE_OFF), landing at a
// point of the target and "LandingInit": the scene's view and the bodies' positions together, the
// location's skylines with them. Also "SetLonLat" and "SetLandingSite", which move the location.

// Stand-alone or controller: only onto a planet that fills at least 20 degrees of the view's
// half-angle; a display machine lands without the test, as the controller already made it.
void land_on_body();
void take_off();
// The observer on the current target at (longitude, latitude) in degrees, in the planetarium view:
// on a planet facing its pole's direction as seen before (keep_direction) or south 18 degrees up,
// the view angle 45 degrees; the head straightened, the satellites at their true distances and the
// positions brought up to date.
void land_at_lonlat(float longitude, float latitude, bool keep_direction);
// "LandingInit": the Earth as target and view target, the scale raised to its viewing distance when
// below it, the head straightened, then landed at the landing site facing south 18 degrees up.
void landing_init();
// The handlers of the landing and location commands put into the tables. Start-up only.
void register_landing_commands();
