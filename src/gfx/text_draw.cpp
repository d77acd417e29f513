/*
 * Lays out escaped UTF-8 text through a pen. walk_text reads characters with read_char, turns
 * escapes, groups and annotations into pen moves and glyphs, and keeps the width of the current
 * group for the annotation that follows it. The same walk measures, with a tracking_pen that only
 * follows positions, and draws, with gl_text_pen, which also adds each glyph to one batch inside
 * text_drawing_state's saved GL attributes. Centred and right-aligned drawing measure first and
 * then shift the model-view matrix by part of the width. The locked variants take font_lock() and
 * use glyph_font.
 */
#include "gfx/text_draw.h"

#include <GL/glew.h>

#include <cmath>
#include <mutex>

#include "formats/locks.h"
#include "formats/unicode.h"

namespace {

// A character carries its decoded code point; invalid and cut_short carry only the byte count to
// step over; end, like cut_short, makes the walks stop.
enum class char_kind { character, invalid, cut_short, end };

struct text_char {
    uint32_t code_point = 0;
    size_t length = 0;
    char_kind kind = char_kind::end;
};

// A NUL byte or the text's end is the end; an invalid lead byte or an encoded 0 is invalid.
text_char read_char(std::string_view text, size_t pos) {
    if (pos >= text.size() || text[pos] == 0) return {};
    int length = 0;
    const uint32_t code_point = utf8_decode(text.data() + pos, text.size() - pos, length);
    if (code_point != 0) return {code_point, size_t(length), char_kind::character};
    // An encoded 0 or an undecodable sequence both give code point 0; a length shorter than the
    // lead byte promises means the text ran out mid-sequence.
    if (length < utf8_sequence_length(uint8_t(text[pos]))) return {0, size_t(length), char_kind::cut_short};
    return {0, size_t(length), char_kind::invalid};
}

// The characters of a group or an annotation up to its "}"; returns the bytes consumed.
template <typename Each>
size_t for_group_chars(std::string_view text, Each&& each) {
    size_t p = 0;
    for (;;) {
        const text_char c = read_char(text, p);
        // An invalid or cut-short character ends the group unconsumed, so the caller meets it
        // next.
        if (c.kind != char_kind::character) return p;
        p += c.length;
        // The "}" counts as consumed but is never passed to `each`.
        if (c.code_point == '}') return p;
        each(c.code_point);
    }
}

// One character, or every character of a "{...}" group, as plain glyphs; an invalid byte gives
// code point 0. Returns the bytes consumed.
template <typename Glyph>
size_t for_char_or_group(std::string_view text, size_t pos, Glyph&& glyph) {
    const text_char first = read_char(text, pos);
    // Zero bytes consumed lets walk_text's next read meet the same end or cut-short character and
    // stop there.
    if (first.kind == char_kind::end || first.kind == char_kind::cut_short) return 0;
    if (first.kind == char_kind::invalid || first.code_point != '{') {
        glyph(first.code_point);
        return first.length;
    }
    return first.length + for_group_chars(text.substr(pos + first.length), glyph);
}

size_t draw_half_size(text_pen& pen, std::string_view text, size_t pos, bool raised) {
    pen.push();
    // The raise comes before the scale, so it is half a unit of the outer frame, not of the halved
    // one.
    if (raised) pen.translate(0, 0.5f);
    pen.scale(0.5f);
    float advance = 0;
    const size_t used =
        for_char_or_group(text, pos, [&](uint32_t code_point) { advance += pen.glyph(code_point); });
    pen.pop();
    // The advances summed inside the halved frame move the outer pen by half their sum: glyphs of
    // 1.0 and 0.6 move it 0.8 outer units. These glyphs add nothing to group_width.
    pen.translate(0.5f * advance, 0);
    return used;
}

// False when a character was cut short by the text's end.
bool walk_text(text_pen& pen, bmp_font& font, std::string_view text, bool annotations_on) {
    // Width of the top-level glyphs since the last "{" (or the start); it places an annotation
    // that follows a "|".
    float group_width = 0;
    size_t pos = 0;
    for (;;) {
        const text_char c = read_char(text, pos);
        if (c.kind != char_kind::character) return c.kind != char_kind::cut_short;
        pos += c.length;
        switch (c.code_point) {
        case '\\': {
            const text_char e = read_char(text, pos);
            // A backslash at the text's very end is dropped and the walk still counts as complete.
            if (e.kind == char_kind::end || e.kind == char_kind::cut_short) return e.kind == char_kind::end;
            pos += e.length;
            // An invalid byte after a backslash is skipped together with the backslash.
            if (e.kind == char_kind::invalid) break;
            if (e.code_point == '\\')
                group_width += pen.glyph('\\');
            else if (e.code_point == 'S' || e.code_point == 'B')
                pos += draw_half_size(pen, text, pos, e.code_point == 'S');
            break;
        }
        case '{':
            // Braces draw nothing; "{" only restarts the width an annotation spans.
            group_width = 0;
            break;
        case '}':
            break;
        case '|':
            // Annotations are drawn at half size over group_width; when they are off they are
            // skipped byte-wise up to their "}".
            pos += annotations_on ? draw_annotation(pen, font, text.substr(pos), 0.5f, group_width)
                                  : skip_group(text.substr(pos));
            break;
        default:
            // Only glyphs of the walk's own level count towards group_width.
            group_width += pen.glyph(c.code_point);
        }
    }
}

// Follows the pen as the measuring pen does and draws the glyphs into one batch; the model-view
// matrix moves once, to where the pen ends.
struct gl_text_pen final : tracking_pen {
    // Receives every glyph with the pen's position and scale at that moment.
    glyph_batch batch;

    explicit gl_text_pen(gl_font& font) : tracking_pen(font), batch(font) {}
    float glyph(uint32_t code_point) override {
        // The same frame arithmetic as tracking_pen, but the font's vertical advance is applied
        // too, and on_glyph and top_level_glyphs are bypassed.
        const frame& f = frames[depth];
        const bmp_font_char_info& info = batch.add(code_point, f.x, f.y, f.scale);
        translate(info.advance, info.advance_up);
        return info.advance;
    }
    void finish() {
        batch.end();
        // frames[0] holds the end position once every push has been popped; the coordinates handed
        // to the batch started at 0, 0, the position before this translate.
        glTranslatef(frames[0].x, frames[0].y, 0);
    }
};

// Each glyph an alpha mask over the caller's colour, blended, without depth writes.
struct text_drawing_state {
    text_drawing_state() {
        // Saves every attribute so the destructor restores lighting, texturing, blending and the
        // depth mask as the caller had them.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    ~text_drawing_state() { glPopAttrib(); }
    // Copies are deleted so each push is matched by exactly one pop.
    text_drawing_state(const text_drawing_state&) = delete;
    text_drawing_state& operator=(const text_drawing_state&) = delete;
};

void draw_text_shifted(gl_font& font, std::string_view text, bool annotations_on, float width_fraction) {
    float width = 0, scale = 1;
    // The measure ignores annotations and gives width 0 for a text cut short mid-character, which
    // is then not shifted.
    font_measure_text(font, text, width, scale);
    // Width 10 centred moves the pen 5 to the left; the shift is not undone and stays in the
    // model-view matrix after drawing.
    glTranslatef(-width_fraction * width, 0, 0);
    draw_text_utf8(font, text, annotations_on);
}

}  // namespace

void tracking_pen::push() {
    // At most eight frames deep; a push beyond that is ignored, so its matching pop returns to the
    // frame below.
    if (depth + 1 < frames.size()) {
        frames[depth + 1] = frames[depth];
        ++depth;
    }
}

void tracking_pen::pop() {
    // A pop at the top level is ignored.
    if (depth > 0) --depth;
}

void tracking_pen::translate(float x, float y) {
    frame& f = frames[depth];
    // Moves are in the frame's scaled units: at scale 0.5, translate(1.2, 0) moves x by 0.6.
    f.x += x * f.scale;
    f.y += y * f.scale;
}

void tracking_pen::scale(float factor) {
    // Scales compound: two halvings leave 0.25.
    frames[depth].scale *= factor;
}

float tracking_pen::glyph(uint32_t code_point) {
    const float advance = code_point != 0 ? get_char_advance(font, code_point) : 0;
    // on_glyph sees the frame before the advance, where the glyph starts.
    on_glyph(code_point, frames[depth]);
    translate(advance, 0);
    // Only depth 0 counts, so half-size and annotation glyphs are left out.
    if (depth == 0) ++top_level_glyphs;
    return advance;
}

int font_measure_text(bmp_font& font, std::string_view text, float& width, float& scale) {
    tracking_pen pen(font);
    const bool complete = walk_text(pen, font, text, false);
    // Back at depth 0 after the walk, the current x is the pen's whole advance.
    width = complete ? pen.current().x : 0;
    scale = 1;
    return pen.top_level_glyphs;
}

int text_measure_utf8(bmp_font& font, std::string_view text, float& width, float& scale) {
    width = 0;
    scale = 1;
    int count = 0;
    for (size_t pos = 0;;) {
        const text_char c = read_char(text, pos);
        // Stops at the first invalid or cut-short byte as well, unlike walk_text; "{", "\" and "|"
        // are measured as ordinary characters.
        if (c.kind != char_kind::character) return count;
        width += get_char_advance(font, c.code_point);
        ++count;
        pos += c.length;
    }
}

int text_measure_utf8(std::string_view text, float& width, float& scale) {
    const std::lock_guard lock(font_lock());
    return text_measure_utf8(glyph_font, text, width, scale);
}

void draw_text_utf8(text_pen& pen, bmp_font& font, std::string_view text, bool annotations_on) {
    // Whether the walk was complete is not passed on.
    walk_text(pen, font, text, annotations_on);
}

void draw_text_utf8(gl_font& font, std::string_view text, bool annotations_on) {
    // Popping attributes does not touch the matrix, so the pen's final translate outlives this
    // call.
    const text_drawing_state state;
    gl_text_pen pen(font);
    walk_text(pen, font, text, annotations_on);
    pen.finish();
}

void draw_text_utf8_centered(gl_font& font, std::string_view text, bool annotations_on) {
    draw_text_shifted(font, text, annotations_on, 0.5f);
}

void draw_text_utf8_right(gl_font& font, std::string_view text, bool annotations_on) {
    draw_text_shifted(font, text, annotations_on, 1.0f);
}

void draw_text_utf8_locked(std::string_view text, bool annotations_on) {
    const std::lock_guard lock(font_lock());
    draw_text_utf8(glyph_font, text, annotations_on);
}

void draw_with_dark_rim(const std::function<void()>& draw) {
    // In cell units: about a tenth of a stroke's height.
    constexpr float RIM = 0.07f;
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // The rim is black at 0.8 of the caller's opacity: a colour with alpha 0.5 gives a rim with
    // alpha 0.4.
    glColor4f(0, 0, 0, 0.8f * colour[3]);
    for (int k = 0; k < 8; ++k) {
        // Eight offsets, π/4 apart, around a circle of radius RIM.
        const float a = float(k) * 0.78539816f;
        glPushMatrix();
        glTranslatef(RIM * std::cos(a), RIM * std::sin(a), 0);
        draw();
        glPopMatrix();
    }
    // The caller's colour returns for the final, unshifted drawing on top of the rim.
    glColor4fv(colour);
    draw();
}

void draw_text_utf8_centered_locked(std::string_view text, bool annotations_on) {
    const std::lock_guard lock(font_lock());
    draw_text_utf8_centered(glyph_font, text, annotations_on);
}

size_t draw_annotation(text_pen& pen, bmp_font& font, std::string_view text, float scale, float group_width) {
    int count = 0;
    float sum = 0;
    uint32_t only = 0;
    const size_t used = for_group_chars(text, [&](uint32_t code_point) {
        // The first pass only measures, with the font's own advances, to place and space the
        // glyphs.
        sum += get_char_advance(font, code_point);
        only = code_point;
        ++count;
    });
    // An empty annotation "|}" only consumes its bytes.
    if (count == 0) return used;
    sum *= scale;
    pen.push();
    if (count == 1) {
        // The pen sits at the group's right end, so the group spans -group_width..0: group_width 4
        // and an annotation 1 wide put it at -2.5..-1.5, centred on -2. The raise of 1 comes
        // before the scale, in outer units.
        pen.translate(-(group_width + sum) * 0.5f, 1);
        pen.scale(scale);
        pen.glyph(only);
    } else {
        pen.translate(-group_width, 1);
        pen.scale(scale);
        // The gap is applied inside the scaled frame, hence the division: group_width 4 and two
        // glyphs of advance 1 at scale 0.5 (sum 1) give gap 6, which is 3 outer units, so 0.5 + 3
        // + 0.5 fills the 4. An annotation wider than its group gets a negative gap and overlaps.
        const float gap = (group_width - sum) / float(count - 1) / scale;
        // The same characters again, now drawn; their bytes were already counted by the first
        // pass.
        for_group_chars(text, [&](uint32_t code_point) {
            pen.glyph(code_point);
            pen.translate(gap, 0);
        });
    }
    pen.pop();
    return used;
}

size_t skip_group(std::string_view text) {
    size_t p = 0;
    // Byte-wise with no decoding: a "}" byte cannot occur inside a multi-byte UTF-8 sequence. A
    // NUL stops it unconsumed.
    while (p < text.size() && text[p] != 0) {
        if (text[p++] == '}') break;
    }
    return p;
}

void draw_text_spaced(text_pen& pen, std::string_view text, float gap) {
    for (size_t pos = 0; pos < text.size() && text[pos] != 0;) {
        int length = 0;
        // Decodes directly; a length of 0 or less still steps one byte, so the loop always moves
        // on.
        pen.glyph(utf8_decode(text.data() + pos, text.size() - pos, length));
        // The gap follows the last character too, in the current frame's units.
        pen.translate(gap, 0);
        pos += size_t(length > 0 ? length : 1);
    }
}

void draw_text_spaced(gl_font& font, std::string_view text, float gap) {
    const text_drawing_state state;
    gl_text_pen pen(font);
    draw_text_spaced(pen, text, gap);
    pen.finish();
}

void draw_text_spaced_locked(std::string_view text, float gap) {
    const std::lock_guard lock(font_lock());
    draw_text_spaced(glyph_font, text, gap);
}
