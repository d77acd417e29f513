#pragma once
// In the planetarium view with a chosen view target, the sky turns with time while the view should
// stay on that target: after a frame's time change, and when following starts or turns to another
// body, the view's azimuth and altitude are set to the target's, seen from the observer on the body
// of mode TARGET at the current landing site and time.

// Main thread, after the positions moved. Does nothing in the space view, without a chosen view
// target, or before a landing site exists.
void track_view_target();
// From any thread: track_view_target under the scene lock on the main thread (at once when called
// there), for a change that moves the followed direction without changing the time: the look-at
// turns the view at once, but the stored direction, which the read-out shows and a saved state keeps,
// would wait for a time change, which never comes with the clock stopped.
void track_view_target_now();
// The same at once, sent as the azimuth and altitude commands so that display machines face the
// same way: the end of a view turn in the planetarium.
void face_view_target();
