#pragma once
// The characters the UI font's atlas is built for. The font has tens of thousands and rasterising
// them all takes seconds, so the atlas holds Latin and every character the UI has been given to
// draw: the menus' texts, and each text of a dialog, a listed file name and what is typed as it
// arrives. A character new to the set rebuilds the atlas before the next UI frame; a new dialog's
// first frame is not shown, so it shows with its own glyphs from the start. Only what the font lacks,
// or lies beyond the 16-bit characters the UI library draws, gets the fallback glyph.
#include <imgui.h>

#include <bitset>
#include <string_view>
#include <vector>

struct glyph_set {
    std::bitset<IM_UNICODE_CODEPOINT_MAX + 1> characters;
};

// Latin and the fallback glyph, which every atlas holds.
glyph_set base_glyph_set();
// Adds each character of the UTF-8 text; true when one was not there yet.
bool add_text_glyphs(glyph_set& set, std::string_view text);
// As the atlas takes them: pairs of first and last character, closed by 0.
std::vector<ImWchar> glyph_ranges(const glyph_set& set);

// The UI's own set, from any thread. Whatever draws a text in the UI notes it first (the dialogs'
// widgets do); a text noted before the frame that first draws it shows right in that frame.
void note_ui_text(std::string_view text);
// Whether characters came into the set since its ranges were last taken.
bool ui_glyphs_grown();
std::vector<ImWchar> take_ui_glyph_ranges();
// Back to the base set, as the UI closes.
void reset_ui_glyphs();
