#pragma once
// The last stand-alone frame as the views drew it, kept off-screen at the client size and copied to
// the window: captures and saved images read it, so they never show the menu bar or a dialog drawn
// over the window afterwards. Main thread, context current.
#include "gfx/image.h"

// Binds the retained target at that size (reallocated when it changes); false, with the bound
// target left as it is, without frame buffer support or for an empty size.
bool begin_retained_frame(int width, int height);
// Copies the retained picture into the target that was bound before and binds that again.
void end_retained_frame();
// The retained picture copied into the bound target (the window) where the last frame put it; false
// when no frame has been kept. A repaint for the menus and dialogs alone draws over this.
bool show_retained_frame();
// The retained picture, RGB rows bottom-up; false when no frame has been kept.
bool read_retained_frame(image& im);
// Its GL objects deleted (before the context goes).
void release_retained_frame();
