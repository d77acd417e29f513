#pragma once
// The UI drawn inside a window over its finished frame: the menu bar in the strip at the top, pop-up
// menus and dialogs (platform/dialogs.h). Events over them go to the UI and never become messages;
// each one the UI takes asks for a repaint, which may redraw the view from its retained picture.
// Main thread only, with the window's GL context current when drawing.
#include <cstddef>

#include "platform/window.h"

// The bar, an open pop-up menu and the open dialogs drawn over whatever the frame holds now.
void draw_window_ui(window_handle window);
// A menu, a pop-up menu or a dialog is open.
bool window_ui_open();
// The UI has drawn in a window that is still there: a dialog opened now shows in it.
bool window_ui_shown();
// UI frames over the view as it is, for a dialog opened by other than the UI's own events.
void ask_window_ui_frames();
// Whether the pending paint was asked for by the UI alone (an event it took, an open menu); cleared.
// A paint for any other reason clears it too.
bool take_ui_only_repaint();
void note_scene_repaint();
// The UI's GL objects and state freed, before the window's context goes.
void shutdown_window_ui();
// The interface font: the bytes of a font file, which the caller keeps for the life of the process.
// Given before the UI's first frame; without them the UI draws Latin letters alone.
void set_ui_font_file(const void* data, size_t size);
// The busy cursor while long work runs on the main thread.
void show_wait_cursor(bool waiting);
