#pragma once
// Landing on the target planet (command 94) and taking off from it (command 93).

// Stand-alone or controller: only onto a planet that fills at least 20 degrees of the view's
// half-angle; a display machine lands without the test, as the controller already made it.
void land_on_body();
void take_off();
