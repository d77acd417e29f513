#pragma once
// Xlib keeps one error handler and one handler of a lost connection for the whole process; these are
// the platform's. The platform's own connections (the box's keyboard keeper, the clipboard's owner)
// make calls on windows that may go at any moment: their errors are dropped, while those of the
// other connections go to the handler that was there before. A lost display connection ends the
// process at once, on whatever thread finds it and in a message box's child process too: nothing
// waits on threads or on a child, and files are written beside and then moved into place, so none
// is left half-written.
#include <X11/Xlib.h>

// Before any X connection of the process is used; any thread, any number of times.
void install_x_error_handlers();
// Its errors dropped from now on, or no longer (before it is closed).
void drop_x_errors_of(Display* display);
void keep_x_errors_of(Display* display);
