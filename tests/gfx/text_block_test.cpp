#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/ctext.h"

namespace {

// Every character one unit wide; records each run where the pen stands.
struct recording_sink : text_block_sink {
    struct run {
        std::string text;
        float x, y, size, gap;
        RGBAf color;
    };
    float x = 0, y = 0;
    RGBAf color{0.5f, 0.5f, 0.5f, 1};
    std::vector<run> runs;

    void translate(float dx, float dy) override {
        x += dx;
        y += dy;
    }
    void draw_run(const std::string& text, float size, float gap) override {
        runs.push_back({text, x, y, size, gap, color});
    }
    float run_width(const std::string& text, int& count) override {
        count = int(text.size());
        return float(text.size());
    }
    RGBAf current_color() override { return color; }
    void set_color(const RGBAf& c) override { color = c; }

    const run& find(const std::string& text) const {
        for (const run& r : runs)
            if (r.text == text) return r;
        ADD_FAILURE() << "no run " << text;
        return runs.front();
    }
};

recording_sink draw_markup(const std::string& markup) {
    ctext t;
    EXPECT_TRUE(t.parse(markup)) << markup;
    recording_sink sink;
    t.draw(sink);
    EXPECT_TRUE(t.state_stack.empty());
    return sink;
}

struct expected_run {
    std::string text;
    float x, y;
};

void expect_positions(const recording_sink& sink, const std::vector<expected_run>& want) {
    for (const expected_run& w : want) {
        const recording_sink::run& r = sink.find(w.text);
        EXPECT_FLOAT_EQ(r.x, w.x) << w.text;
        EXPECT_FLOAT_EQ(r.y, w.y) << w.text;
    }
}

TEST(TextBlock, LinesStackDownToTheOrigin) {
    const recording_sink sink = draw_markup("one\n\ntwo\\\\three");
    expect_positions(sink, {{"one", 0, 2}, {"two", 0, 1}, {"three", 0, 0}});
}

// Center acts on the first code of a line only and is measured against the widest line; Left also
// becomes the default of the lines after it.
TEST(TextBlock, AlignmentOfALineAndTheDefault) {
    expect_positions(draw_markup("wide line\\\\\\Center abc\\\\def"),
                     {{"wide line", 0, 2}, {"abc", 3, 1}, {"def", 0, 0}});
    ctext t;
    ASSERT_TRUE(t.parse("wide line\\\\ab\\\\\\Left cd\\\\ef"));
    recording_sink sink;
    t.draw_aligned(sink, 9, 2);
    expect_positions(sink, {{"wide line", 0, 3}, {"ab", 7, 2}, {"cd", 0, 1}, {"ef", 0, 0}});
    t.draw_aligned(sink = recording_sink{}, 13, 1);
    expect_positions(sink, {{"wide line", 2, 3}, {"ab", 5.5f, 2}});
}

// The annotation line is measured at half size, spread over the base and drawn one base ascent up;
// after the group the pen is back on the base line at the group's right edge.
TEST(TextBlock, AnnotationGroupsSpreadOverTheirBase) {
    const recording_sink spread = draw_markup("{ab|xyz}c");
    expect_positions(spread, {{"ab", 0, 0}, {"xyz", 0, 1}, {"c", 2, 0}});
    const recording_sink::run& xyz = spread.find("xyz");
    EXPECT_FLOAT_EQ(xyz.size, 0.5f);
    EXPECT_FLOAT_EQ(xyz.gap * xyz.size, (2 - 1.5f) / 2);  // the last glyph ends at the base's edge
    const recording_sink one = draw_markup("{ab|x}c");
    expect_positions(one, {{"x", (2 - 0.5f) * 0.5f, 1}, {"c", 2, 0}});
    EXPECT_FLOAT_EQ(one.find("x").gap, 0);
}

TEST(TextBlock, TableStopsAndDelimiters) {
    const recording_sink sink = draw_markup("\\Table[2,3]a&b&c\\\\\\Size[2]\\Table[1,1]x&y");
    expect_positions(sink, {{"a", 0, 2}, {"b", 2, 2}, {"c", 3, 2}, {"x", 0, 0}, {"y", 2, 0}});
}

TEST(TextBlock, ColourAndSizeRevertAtTheGroupsEnd) {
    const recording_sink sink = draw_markup("a{\\Color[1,0]\\Size[2]b}c");
    EXPECT_EQ(sink.find("a").color, (RGBAf{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(sink.find("b").color, (RGBAf{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(sink.find("b").size, 2);
    EXPECT_EQ(sink.find("c").color, (RGBAf{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(sink.find("c").size, 1);
    EXPECT_FLOAT_EQ(sink.find("c").x, 3);
    EXPECT_EQ(sink.color, (RGBAf{0.5f, 0.5f, 0.5f, 1}));
}

// A plain group keeps the pen on its line, also after a line break.
TEST(TextBlock, PlainGroupAfterALineBreakStaysOnItsLine) {
    expect_positions(draw_markup("a\\\\b{c}d"), {{"a", 0, 1}, {"b", 0, 0}, {"c", 1, 0}, {"d", 2, 0}});
}

TEST(TextBlock, HspaceAtALineStartMovesTheLineStart) {
    expect_positions(draw_markup("\\Hspace[-1]ab\\\\c"), {{"ab", -1, 1}, {"c", -1, 0}});
    expect_positions(draw_markup("a\\Hspace[2]b"), {{"a", 0, 0}, {"b", 3, 0}});
}

TEST(TextBlock, KintouSpreadsEveryLineOverTheBlock) {
    ctext t;
    ASSERT_TRUE(t.parse("abcde\\\\abc\\\\x"));
    recording_sink sink;
    t.draw_aligned(sink, 5, 3);
    EXPECT_FLOAT_EQ(sink.find("abcde").gap, 0);
    EXPECT_FLOAT_EQ(sink.find("abc").gap, 1);
    expect_positions(sink, {{"x", 4, 0}});  // a single item moves by the spare width
}

TEST(TextBlock, MeasureCountsLinesAndHeights) {
    ctext t;
    ASSERT_TRUE(t.parse("ab\\\\\\Size[2]c{d|ef}\\\\\\Vspace[0.5]"));
    recording_sink sink;
    size_t index = 0;
    float widest = 0, above = 0, below = 0;
    EXPECT_EQ(t.measure(sink, index, widest, above, below), 3);
    EXPECT_EQ(index, t.codes.size());
    EXPECT_FLOAT_EQ(widest, 4);         // "c" and the group "d" at size 2
    EXPECT_FLOAT_EQ(above, 1);          // the first line
    EXPECT_FLOAT_EQ(below, -3 - 0.5f);  // the group's base and annotation, then Vspace unscaled
}

}  // namespace
