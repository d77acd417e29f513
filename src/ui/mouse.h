#pragma once
// The mouse over the main window: the object and the sky direction under the pointer, a double click
// that flies to the pointed object, and the Shift wheel that steps the information window's form.
// Coordinates are client pixels, y down. Main thread. (The handlers are declared in ui/joints.h.)
#include "gfx/kvl_draw_struct.h"

// The rectangle of the scene that fills the draw window, y growing upwards from its bottom edge.
view_rect mouse_view_rect(const kvl_draw_struct& draw);
// A client y (down from the window's top, over the menu bar when it is shown) as the rectangle's y.
int mouse_view_y(const kvl_draw_struct& draw, int y);
