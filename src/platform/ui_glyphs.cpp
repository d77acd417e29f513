/*
 * Keeps a bitset of the characters the UI font's atlas must hold, seeded with Latin and the
 * fallback glyph. It grows from the UTF-8 text the UI notes and becomes the zero-closed list of
 * ranges the atlas builder takes. One process-wide set behind a mutex lets any thread note text,
 * while the grown flag tells the renderer when to take new ranges.
 */
#include "platform/ui_glyphs.h"

#include <imgui_internal.h>

#include <mutex>

namespace {

// Basic Latin and Latin-1, the UI library's default range.
constexpr unsigned first_latin = 0x20, last_latin = 0xFF;

struct ui_glyphs {
    std::mutex lock;
    glyph_set set = base_glyph_set();
    bool grown = false;
};

ui_glyphs& shared() {
    static ui_glyphs* glyphs = new ui_glyphs;
    return *glyphs;
}

}  // namespace

glyph_set base_glyph_set() {
    glyph_set set;
    for (unsigned c = first_latin; c <= last_latin; ++c) set.characters.set(c);
    set.characters.set(IM_UNICODE_CODEPOINT_INVALID);
    return set;
}

bool add_text_glyphs(glyph_set& set, std::string_view text) {
    bool added = false;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        unsigned c = 0;
        const int length = ImTextCharFromUtf8(&c, p, end);
        if (length <= 0) break;
        p += length;
        // Characters beyond the bitset are skipped rather than set; characters already present
        // leave added false.
        if (c > IM_UNICODE_CODEPOINT_MAX || set.characters.test(c)) continue;
        set.characters.set(c);
        added = true;
    }
    return added;
}

std::vector<ImWchar> glyph_ranges(const glyph_set& set) {
    std::vector<ImWchar> ranges;
    const size_t count = set.characters.size();
    // The range's 0 closes the list, so character 0 never opens one.
    for (size_t c = 1; c < count; ++c) {
        if (!set.characters.test(c)) continue;
        size_t last = c;
        while (last + 1 < count && set.characters.test(last + 1)) ++last;
        ranges.push_back(ImWchar(c));
        ranges.push_back(ImWchar(last));
        c = last;
    }
    ranges.push_back(0);
    return ranges;
}

void note_ui_text(std::string_view text) {
    ui_glyphs& g = shared();
    const std::lock_guard guard(g.lock);
    if (add_text_glyphs(g.set, text)) g.grown = true;
}

bool ui_glyphs_grown() {
    ui_glyphs& g = shared();
    const std::lock_guard guard(g.lock);
    return g.grown;
}

std::vector<ImWchar> take_ui_glyph_ranges() {
    ui_glyphs& g = shared();
    const std::lock_guard guard(g.lock);
    // Cleared before the ranges are returned, so text noted after this call marks the set grown
    // again.
    g.grown = false;
    return glyph_ranges(g.set);
}

void reset_ui_glyphs() {
    ui_glyphs& g = shared();
    const std::lock_guard guard(g.lock);
    g.set = base_glyph_set();
    g.grown = false;
}
