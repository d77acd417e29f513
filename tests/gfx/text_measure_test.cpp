/*
 * Measures and draws escaped UTF-8 text with one DejaVu face loaded, comparing the results with
 * sums of that face's advances. Measurement returns a glyph count and a width. Drawing goes
 * through a tracking_pen whose on_glyph hook records each glyph's origin and scale. The cases
 * cover half-size raised and lowered escapes, annotation groups, a literal backslash, unknown
 * escapes, stray bytes, truncated UTF-8, and the plain and spaced variants.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_test_support.h"
#include "gfx/text_draw.h"

namespace {

class TextWithDejaVu : public ::testing::Test {
  protected:
    test_faces faces;
    bmp_font font{1024, 64};

    void SetUp() override {
        faces.load(font, {"DejaVuSans.ttf"});
        // Every expected width sums advances of this single face, so the fixture stops unless
        // exactly one face loaded.
        ASSERT_EQ(font.faces.size(), 1u);
    }
    // Advance of one code point at base scale, the unit every expected width is built from.
    float adv(uint32_t code_point) { return get_char_advance(font, code_point); }
};

TEST_F(TextWithDejaVu, MeasurementAppliesTheEscapes) {
    struct Case {
        std::string text;
        float width;
        int count;
    } cases[] = {
        {"H\\S{2}O", adv('H') + 0.5f * adv('2') + adv('O'), 2},
        {"10\\S3", adv('1') + adv('0') + 0.5f * adv('3'), 2},
        {"x\\B{12}y", adv('x') + 0.5f * (adv('1') + adv('2')) + adv('y'), 2},
        {"a\\\\b", adv('a') + adv('\\') + adv('b'), 3},
        {"a\\qb", adv('a') + adv('b'), 2},
        {"ab\\S", adv('a') + adv('b'), 2},
        {"ab\\", adv('a') + adv('b'), 2},
        {"ab\x80"
         "cd",
         adv('a') + adv('b'), 2},
        {"a\\\x80"
         "b",
         adv('a') + adv('b'), 2},  // an invalid byte after "\" is skipped
        {"a\\S\x80"
         "b",
         adv('a') + adv('b'), 2},                          // an invalid argument adds nothing
        {"{ab|xyz}c", adv('a') + adv('b') + adv('c'), 3},  // annotations are not measured
        {"{ab|xyz", adv('a') + adv('b'), 2},
        {"\xE6\x97\xA5", adv(0x65E5), 1},  // a missing ideograph measures as "?"
        {"ab\xE6\x97", 0, 2},              // cut short by the end: width 0
        {std::string("ab\0cd", 5), adv('a') + adv('b'), 2},
        {"", 0, 0},
    };
    // Width and scale start at -1, so each call must set them, and scale is 1 for every string
    // here. The count is base glyphs measured: an escaped backslash counts as one, while unknown
    // escapes, dangling escapes, stray bytes and NUL add nothing.
    for (const Case& c : cases) {
        float width = -1, scale = -1;
        EXPECT_EQ(font_measure_text(font, c.text, width, scale), c.count) << c.text;
        EXPECT_FLOAT_EQ(width, c.width) << c.text;
        EXPECT_EQ(scale, 1.0f) << c.text;
    }
}

TEST_F(TextWithDejaVu, PlainMeasurementKnowsNoEscapes) {
    float width = 0, scale = 0;
    // Here the backslash and S count as ordinary glyphs, yet a stray byte still ends the text.
    EXPECT_EQ(text_measure_utf8(font, "a\\Sb", width, scale), 4);
    EXPECT_FLOAT_EQ(width, adv('a') + adv('\\') + adv('S') + adv('b'));
    EXPECT_EQ(text_measure_utf8(font,
                                "ab\x80"
                                "c",
                                width, scale),
              2);
    EXPECT_FLOAT_EQ(width, adv('a') + adv('b'));
}

// Where each glyph lands: position of its origin and its scale.
struct placed_glyph {
    uint32_t code_point;
    float x, y, scale;
};

struct recording_pen : tracking_pen {
    std::vector<placed_glyph> glyphs;
    using tracking_pen::tracking_pen;
    // Called once per drawn glyph with the pen's frame at that moment.
    void on_glyph(uint32_t code_point, const frame& f) override {
        glyphs.push_back({code_point, f.x, f.y, f.scale});
    }
};

void expect_glyphs(const std::vector<placed_glyph>& got, const std::vector<placed_glyph>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].code_point, want[i].code_point) << i;
        // Expected positions add float advances in a different order than the drawing code, hence
        // the tolerance.
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << i;
        EXPECT_FLOAT_EQ(got[i].scale, want[i].scale) << i;
    }
}

TEST_F(TextWithDejaVu, SuperscriptIsHalfSizeAndRaised) {
    recording_pen pen(font);
    // \S draws half size raised by 0.5 and \B half size on the base line; each moves the pen by
    // half the glyph's advance.
    draw_text_utf8(pen, font, "H\\S{2}O\\B3", true);
    const float h = adv('H'), two = adv('2'), o = adv('O');
    expect_glyphs(pen.glyphs, {{'H', 0, 0, 1},
                               {'2', h, 0.5f, 0.5f},
                               {'O', h + 0.5f * two, 0, 1},
                               {'3', h + 0.5f * two + o, 0, 0.5f}});
    EXPECT_NEAR(pen.current().x, h + 0.5f * two + o + 0.5f * adv('3'), 1e-5);
}

// Three annotation characters run from the group's left edge to its right edge, one unit up at half
// size; one character is centred; the pen ends after the base either way.
TEST_F(TextWithDejaVu, AnnotationsSpreadOverTheirGroup) {
    const float base = adv('A') + adv('B');
    const float x = adv('x'), y = adv('y'), z = adv('z');
    // The spare base width after the half-size annotation is split over the two gaps between three
    // characters, so the last one ends exactly at the base's right edge.
    const float gap = (base - 0.5f * (x + y + z)) / 2;
    {
        recording_pen pen(font);
        draw_text_utf8(pen, font, "Q{AB|xyz}", true);
        const float q = adv('Q');
        expect_glyphs(pen.glyphs, {{'Q', 0, 0, 1},
                                   {'A', q, 0, 1},
                                   {'B', q + adv('A'), 0, 1},
                                   {'x', q, 1, 0.5f},
                                   {'y', q + 0.5f * x + gap, 1, 0.5f},
                                   {'z', q + 0.5f * (x + y) + 2 * gap, 1, 0.5f}});
        EXPECT_NEAR(q + 0.5f * (x + y + z) + 2 * gap, q + base, 1e-5);
        EXPECT_NEAR(pen.current().x, q + base, 1e-5);
        EXPECT_EQ(pen.current().y, 0);
    }
    {
        recording_pen pen(font);
        draw_text_utf8(pen, font, "{AB|x}C", true);
        // A single annotation character is centred: it starts half the spare width in from the
        // group's left edge.
        expect_glyphs(pen.glyphs, {{'A', 0, 0, 1},
                                   {'B', adv('A'), 0, 1},
                                   {'x', (base - 0.5f * x) / 2, 1, 0.5f},
                                   {'C', base, 0, 1}});
    }
    {
        recording_pen pen(font);
        // With the last argument false, annotations are not drawn, but the base still places C
        // after the group.
        draw_text_utf8(pen, font, "{AB|xyz}C", false);
        expect_glyphs(pen.glyphs, {{'A', 0, 0, 1}, {'B', adv('A'), 0, 1}, {'C', base, 0, 1}});
    }
}

TEST_F(TextWithDejaVu, DrawingStopsAtAStrayByteAndAtTheTextsEnd) {
    struct Case {
        std::string text;
        std::vector<uint32_t> drawn;
    } cases[] = {
        {"ab\x80"
         "cd",
         {'a', 'b'}},
        {"ab\\S", {'a', 'b'}},
        {"a\\\\b", {'a', '\\', 'b'}},
        {"a\\qb", {'a', 'b'}},
        {"a\\S\x80"
         "b",
         {'a', 0, 'b'}},  // the invalid argument draws code point 0
        {"a\\S{b", {'a', 'b'}},
        {"ab\xE6\x97", {'a', 'b'}},
        {"{|}", {}},
    };
    for (const Case& c : cases) {
        recording_pen pen(font);
        // The invalid \S argument draws code point 0, and a group with an empty base and an empty
        // annotation draws nothing.
        draw_text_utf8(pen, font, c.text, true);
        std::vector<uint32_t> drawn;
        for (const placed_glyph& g : pen.glyphs) drawn.push_back(g.code_point);
        EXPECT_EQ(drawn, c.drawn) << c.text;
    }
}

TEST_F(TextWithDejaVu, SpacedDrawingAddsTheGapAfterEveryGlyph) {
    recording_pen pen(font);
    // draw_text_spaced treats the backslash as an ordinary glyph and adds 0.25 after each one, so
    // b sits after two advances and two gaps.
    draw_text_spaced(pen, "a\\b", 0.25f);
    expect_glyphs(pen.glyphs,
                  {{'a', 0, 0, 1}, {'\\', adv('a') + 0.25f, 0, 1}, {'b', adv('a') + adv('\\') + 0.5f, 0, 1}});
}

}  // namespace
