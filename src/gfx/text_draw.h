#pragma once
// Measuring and drawing UTF-8 texts with the glyph font, in cell units from the pen (the current
// model-view position): baseline y = 0, the pen moving along +x. Escapes inside a text:
//   "\S" + a character or "{...}"   superscript: half size, raised by 0.5
//   "\B" + a character or "{...}"   half size on the baseline
//   "\\"                             a backslash; a backslash before anything else drops both
//   "{" ... "|annotation}"           small text above the group, spread over its width
// The unlocked functions expect the caller to hold font_lock(); drawing runs on the main thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "gfx/gl_font.h"

// Where a text walk sends its glyphs and pen moves: the GL model-view matrix, or a pen that only
// follows the position.
struct text_pen {
    virtual ~text_pen() = default;
    virtual void push() = 0;
    virtual void pop() = 0;
    virtual void translate(float x, float y) = 0;
    virtual void scale(float factor) = 0;
    // Draws the glyph at the pen, moves the pen by its advance and returns the advance.
    virtual float glyph(uint32_t code_point) = 0;
};

// Follows the pen through pushes, scales and glyph advances without drawing. Code point 0 (an
// escape with an invalid argument byte) advances by nothing.
struct tracking_pen : text_pen {
    struct frame {
        float x = 0, y = 0, scale = 1;
    };
    bmp_font& font;
    std::array<frame, 8> frames{};
    size_t depth = 0;
    int top_level_glyphs = 0;

    explicit tracking_pen(bmp_font& font) : font(font) {}
    const frame& current() const { return frames[depth]; }
    void push() override;
    void pop() override;
    void translate(float x, float y) override;
    void scale(float factor) override;
    float glyph(uint32_t code_point) override;
    // Each glyph with the pen where it is drawn.
    virtual void on_glyph(uint32_t, const frame&) {}
};

// The width of the text as drawn (escapes applied, annotations not measured); scale is always 1.
// Returns the count of plain glyphs (those of "\S" and "\B" not counted). A character cut short
// by the text's end gives the width 0.
int font_measure_text(bmp_font& font, std::string_view text, float& width, float& scale);
// Sum of the advances of the characters with no escapes; returns their count.
int text_measure_utf8(bmp_font& font, std::string_view text, float& width, float& scale);
// The same on the global font under the font lock.
int text_measure_utf8(std::string_view text, float& width, float& scale);

void draw_text_utf8(text_pen& pen, bmp_font& font, std::string_view text, bool annotations_on);
void draw_text_utf8(gl_font& font, std::string_view text, bool annotations_on);
void draw_text_utf8_centered(gl_font& font, std::string_view text, bool annotations_on);
void draw_text_utf8_right(gl_font& font, std::string_view text, bool annotations_on);
void draw_text_utf8_locked(std::string_view text, bool annotations_on);
// What `draw` draws at the pen in the current colour, over a dark rim of its own strokes as opaque
// as that colour: a text then reads over a bright disc as it does over the night sky.
void draw_with_dark_rim(const std::function<void()>& draw);
void draw_text_utf8_centered_locked(std::string_view text, bool annotations_on);

// The annotation after a "|", above the group of `group_width` just drawn: one character centred,
// several spread from the group's left edge to its right, one unit up at `scale`. The pen does not
// move. Returns the bytes consumed, the closing "}" included.
size_t draw_annotation(text_pen& pen, bmp_font& font, std::string_view text, float scale, float group_width);
// The bytes up to and including the next "}" (or to the text's end).
size_t skip_group(std::string_view text);

// Every character as a plain glyph, followed by `gap` along x; no escapes.
void draw_text_spaced(text_pen& pen, std::string_view text, float gap);
void draw_text_spaced(gl_font& font, std::string_view text, float gap);
void draw_text_spaced_locked(std::string_view text, float gap);
