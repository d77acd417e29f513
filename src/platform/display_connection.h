#pragma once
// The file descriptor of the connection to the display server, which becomes readable when input
// arrives for any window; -1 when there is no window or the connection cannot be watched (a video
// driver other than X11).
int display_connection_fd();
// Main thread, while it waits for something other than input: a connection to the display that has
// gone ends the process now, as it does when the loop reads input.
void notice_lost_display();
