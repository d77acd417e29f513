#pragma once
// The controller's welcome of display machines that come back (display_connections.h): each joining
// machine gets the whole opening built from the state of this moment, after the records queued so
// far have gone to the others, so that it joins the stream exactly where its opening leaves off.

// On the main thread after each loop pass, the send-queue lock held by the caller.
void welcome_returning_display_machines();
