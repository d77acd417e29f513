#pragma once
// The switch between the languages of the user interface: the UI string table refilled through
// SetStrings, so that display machines follow, and the fonts reloaded while no frame is drawn.
#include "formats/paths.h"

// Applies the first language whose ISO 639 code is the settings' Language value (ASCII letters
// without case), else language 0.
void select_language_by_code(directory_slot locale);
// Switches the UI to language `index`: UI strings and fonts, the language names, the formatted
// program-name texts, the LANGUAGE mode and the language's text pages. False, with nothing changed,
// for an index outside the list. Never called while this thread draws a frame.
bool apply_language(const directory_slot& locale, int index);
bool language_switch_in_progress();
