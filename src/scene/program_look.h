#pragma once
// The planetarium direction the program last turned the view to, onto a body it follows: a look it
// chose, as the following itself is, which the ground keeps whole under it after the following
// ends. Any turn of the user's own (a drag, a key, a script's direction, a turned head) leaves it.
// Under the scene lock, which both take themselves.

// planetarium_azimuth and planetarium_latitude set to the degrees given, as the program's look.
void aim_planetarium_view(float azimuth, float altitude);
// Whether the view still looks where the program last aimed it, with the head unturned.
bool planetarium_look_is_programs();
