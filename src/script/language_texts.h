#pragma once
// The text pages of the current language: its caution text, end credits and title image, read from
// the locale directory by int COMMAND_LOAD_TEXT_FILES. The title pages draw them under the scene lock; the
// title image's texture is loaded by the drawing, on the main thread, when it is marked stale.
#include <string>

#include "gfx/ctext.h"

struct language_text_pages {
    ctext caution_text;
    ctext end_credits;
    bool caution_loaded = false;  // read and parsed; the attention page shows only then
    bool credits_loaded = false;  // read (a text that does not parse reads "Failed!")
    std::string title_image;
    std::string title_image_named_at;  // "locale/english.lang:9: TITLE_IMAGE"
    bool title_image_stale = false;
};
// Changed and read under the scene lock.
extern language_text_pages language_texts;

// Int 89: the pages of language `index`; an index outside the language list is ignored. A file that
// does not open or is refused leaves its text empty and is named with the line of the language file
// that named it; end credits that do not parse read "Failed!".
void load_language_texts_command(const int& index);
