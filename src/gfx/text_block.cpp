/*
 * Lays out and draws a ctext block through a text_block_sink. The block's codes are text runs,
 * commands, groups, line breaks and annotations. start_drawing first measures the whole block.
 * draw_lines then walks the codes once, measuring each line ahead to align it, running commands
 * and drawing runs. A group saves the state on state_stack, is measured to get its own width and
 * line start, and gets the saved state back at its close. pen_x follows the horizontal pen in the
 * sink's frame, measuring_size is the size in force while measuring, and group_drop is the
 * vertical step that close_group applies.
 */
#include <GL/glew.h>

#include <algorithm>

#include "gfx/ctext.h"
#include "gfx/text_draw.h"

namespace {

// The GL model-view matrix and the glyph font; each run takes the font lock itself.
struct gl_text_block_sink final : text_block_sink {
    // Translations add up on the current matrix; pen_x keeps the matching x total.
    void translate(float x, float y) override { glTranslatef(x, y, 0); }
    void draw_run(const std::string& text, float size, float gap) override {
        // The push and pop keep the run's scale from affecting later translations.
        glPushMatrix();
        glScalef(size, size, size);
        draw_text_spaced_locked(text, gap);
        glPopMatrix();
    }
    // The width is in unscaled units, and callers multiply it by the size. The scale reported by
    // the measuring call is not used.
    float run_width(const std::string& text, int& count) override {
        float width = 0, scale = 1;
        count = text_measure_utf8(text, width, scale);
        return width;
    }
    RGBAf current_color() override {
        float c[4] = {1, 1, 1, 1};
        glGetFloatv(GL_CURRENT_COLOR, c);
        return {c[0], c[1], c[2], c[3]};
    }
    void set_color(const RGBAf& color) override { glColor4f(color.r, color.g, color.b, color.a); }
};

// A command with fewer arguments gets missing. For example, a colour given three values gets alpha
// 1.
float argument(const ctext_command& command, size_t i, float missing) {
    return i < command.float_args.size() ? command.float_args[i] : missing;
}

}  // namespace

void ctext::draw() {
    gl_text_block_sink sink;
    draw(sink);
}

void ctext::draw(text_block_sink& sink) {
    // Without a given width, the block is as wide as its widest measured line and uses alignment
    // 0.
    start_drawing(sink, 0, 0, false);
}

void ctext::draw_aligned(float block_width, uint8_t alignment) {
    gl_text_block_sink sink;
    draw_aligned(sink, block_width, alignment);
}

void ctext::draw_aligned(text_block_sink& sink, float block_width, uint8_t alignment) {
    start_drawing(sink, block_width, alignment, true);
}

void ctext::start_drawing(text_block_sink& sink, float block_width, uint8_t alignment, bool given_width) {
    // measure reads size commands into measuring_size, so it starts from 1.
    measuring_size = 1;
    size_t index = 0;
    float widest = 0, above = 0, below = 0;
    measure(sink, index, widest, above, below);
    kvl_text_block_info initial;
    initial.block_width = given_width ? block_width : widest;
    initial.height_above = above;
    initial.depth_below = below;
    initial.default_alignment = alignment;
    // Group state from an earlier draw must not carry into this one.
    state_stack.clear();
    pen_x = 0;
    group_drop = 0;
    // measure left measuring_size at the last size command it saw.
    measuring_size = 1;
    draw_lines(sink, initial);
}

int ctext::measure(text_block_sink& sink, size_t& index, float& widest, float& above, float& below) {
    int lines = 0;
    // A line at the start or after an annotation adds its height to above; a line after a break
    // subtracts it from below. So "a, break, b" gives above = h(a) and below = -h(b).
    bool below_first_break = false;
    while (index < codes.size() && codes[index].code != CTEXT_GROUP_CLOSE) {
        const uint8_t code = codes[index].code;
        if (code == CTEXT_NEW_LINE || code == CTEXT_ANNOTATION) {
            below_first_break = code == CTEXT_NEW_LINE;
            ++index;
            continue;
        }
        float metrics[3];
        measure_line(sink, index, metrics);
        ++lines;
        widest = std::max(widest, metrics[0]);
        // descent is zero or negative, so height is ascent plus the depth.
        const float height = metrics[1] - metrics[2];
        if (below_first_break)
            below -= height;
        else
            above += height;
    }
    return lines;
}

int ctext::measure_line(text_block_sink& sink, size_t& index, float metrics[3]) {
    float width = 0, ascent = 0, descent = 0;
    int items = 0;
    bool table_line = false;
    for (; index < codes.size(); ++index) {
        const ctext_code& c = codes[index];
        // The index is left on the code that ends the line, for the caller to handle.
        if (c.code == CTEXT_GROUP_CLOSE || c.code == CTEXT_NEW_LINE || c.code == CTEXT_ANNOTATION) break;
        float item_width = 0, item_ascent = 0, item_descent = 0;
        if (c.code == CTEXT_TEXT) {
            int count = 0;
            // A text run counts as tall as the current size, and its width is scaled by that size.
            item_width = sink.run_width(texts[size_t(c.value)], count) * measuring_size;
            item_ascent = measuring_size;
            items += count;
        } else if (c.code == CTEXT_COMMAND) {
            measure_command(commands[size_t(c.value)], item_width, item_descent, width, table_line);
        } else if (c.code == CTEXT_GROUP_OPEN) {
            const float saved_size = measuring_size;
            ++index;
            // The group's widest line becomes its width, and its above and below heights become
            // its ascent and descent. The index is left on the group's close, which the loop then
            // steps past.
            measure(sink, index, item_width, item_ascent, item_descent);
            // Size commands inside the group do not reach the codes after it.
            measuring_size = saved_size;
            ++items;
            if (index >= codes.size()) --index;  // an unclosed group ends the text
        }
        // Once a table command is on the line, its column total sets the width and later items add
        // nothing.
        if (!table_line) width += item_width;
        ascent = std::max(ascent, item_ascent);
        // descent is zero or negative, so min keeps the deepest item.
        descent = std::min(descent, item_descent);
    }
    metrics[0] = width;
    metrics[1] = ascent;
    metrics[2] = descent;
    return items;
}

void ctext::measure_command(const ctext_command& command, float& width, float& descent, float& table_width,
                            bool& table_line) {
    const std::vector<float>& args = command.float_args;
    switch (command.code()) {
    case CTEXT_SIZE:
        if (!args.empty()) measuring_size = args[0];
        break;
    case CTEXT_RSIZE:
        // CTEXT_SIZE sets the size outright, while CTEXT_RSIZE scales the current one.
        if (!args.empty()) measuring_size *= args[0];
        break;
    case CTEXT_HSPACE:
        width = argument(command, 0, 0) * measuring_size;
        break;
    case CTEXT_VSPACE:
        if (!args.empty()) descent = -args[0];
        break;
    case CTEXT_TABLE: {
        float sum = 0;
        for (float a : args) sum += a;
        // The table's width is the sum of its column widths at the current size. For example,
        // columns 2 and 3 at size 1.5 give 7.5.
        table_width = std::max(table_width, sum * measuring_size);
        table_line = true;
        break;
    }
    default:
        break;
    }
}

void ctext::draw_lines(text_block_sink& sink, const kvl_text_block_info& initial) {
    state = initial;
    // The sink's colour becomes the block's starting colour, which close_group later restores from
    // saved state.
    set_color(sink, sink.current_color());
    // depth_below is zero or negative, so this raises the first line by the depth of the lines
    // after breaks, and each break steps back down.
    sink.translate(0, -state.depth_below);
    align_line(sink, 0);
    for (size_t i = 0; i < codes.size(); ++i) {
        const ctext_code& c = codes[i];
        switch (c.code) {
        case CTEXT_COMMAND:
            exec_command(sink, c.value);
            break;
        case CTEXT_TEXT:
            draw_text_run(sink, texts[size_t(c.value)]);
            break;
        case CTEXT_GROUP_OPEN:
            open_group(sink, i + 1);
            break;
        case CTEXT_GROUP_CLOSE:
            close_group(sink);
            break;
        case CTEXT_NEW_LINE:
        case CTEXT_ANNOTATION: {
            const bool annotation = c.code == CTEXT_ANNOTATION;
            // The pen returns to the line start. An annotation moves up by the finished line's
            // ascent instead of moving down afterwards, so it sits above that line.
            sink.translate(state.line_start - pen_x, annotation ? state.line_metrics[1] : 0);
            pen_x = state.line_start;
            // close_group steps down by group_drop, so a break inside a group leaves the pen one
            // size lower at the group's end.
            group_drop = state.size;
            state.tab_index = 0;
            if (i + 1 < codes.size()) {
                // The next line is measured and aligned before its ascent moves the pen down to
                // its baseline.
                align_line(sink, i + 1);
                if (!annotation) sink.translate(0, -state.line_metrics[1]);
            }
            break;
        }
        default:
            break;
        }
    }
}

void ctext::open_group(text_block_sink& sink, size_t index) {
    // The outer state is saved whole and taken back at the matching close.
    state_stack.push_back(state);
    measuring_size = state.size;
    float widest = 0, above = 0, below = 0;
    size_t end_index = index;
    measure(sink, end_index, widest, above, below);
    state.block_width = widest;
    state.height_above = above;
    state.depth_below = below;
    // Breaks inside the group return to the pen position where the group opened. Its right edge is
    // that position plus the group's widest line.
    state.line_start = pen_x;
    state.right_extent = pen_x + widest;
    state.tab_stops.clear();
    state.tab_index = 0;
    // Only a break or an annotation inside the group moves the pen off its line at the group's end.
    group_drop = 0;
    align_line(sink, index);
}

void ctext::close_group(text_block_sink& sink) {
    // The pen jumps to the group's right edge, whatever the last line's length was.
    sink.translate(state.right_extent - pen_x, -group_drop);
    pen_x = state.right_extent;
    // A close without an open keeps the current state.
    if (!state_stack.empty()) {
        state = std::move(state_stack.back());
        state_stack.pop_back();
    }
    // The outer block's extent grows to include the group.
    state.right_extent = std::max(pen_x, state.right_extent);
    measuring_size = state.size;
    group_drop = 0;
    set_color(sink, state.color);
}

void ctext::align_line(text_block_sink& sink, size_t first_code) {
    uint8_t alignment = state.default_alignment;
    // An alignment command at the start of a line overrides the default for that line only, as its
    // offset from CTEXT_LEFT.
    if (first_code < codes.size() && codes[first_code].code == CTEXT_COMMAND) {
        const int code = commands[size_t(codes[first_code].value)].code();
        if (code >= CTEXT_LEFT && code <= CTEXT_KINTOU) alignment = uint8_t(code - CTEXT_LEFT);
    }
    measuring_size = state.size;
    size_t index = first_code;
    const int items = measure_line(sink, index, state.line_metrics);
    // Example: block width 10, line width 6 and size 1 move a centred line (1) by 2 and a
    // right-aligned one (2) by 4. Justifying (3) across 5 items gives spacing 1.
    const float spare = state.block_width - state.line_metrics[0];
    state.spacing = 0;
    switch (alignment) {
    case 1:
        move_pen(sink, state.size * 0.5f * spare);
        break;
    case 2:
        move_pen(sink, spare * state.size);
        break;
    case 3:
        // One item or none cannot be spread, so the line is pushed right by the spare width
        // instead.
        if (items > 1)
            state.spacing = spare / float(items - 1);
        else
            move_pen(sink, spare * measuring_size);
        break;
    default:
        break;
    }
    measuring_size = state.size;
}

void ctext::move_pen(text_block_sink& sink, float dx) {
    sink.translate(dx, 0);
    // pen_x and right_extent are kept in step with every horizontal move of the sink.
    pen_x += dx;
    state.right_extent = std::max(state.right_extent, pen_x);
}

void ctext::exec_command(text_block_sink& sink, int index) {
    const ctext_command& command = commands[size_t(index)];
    const std::vector<float>& args = command.float_args;
    switch (command.code()) {
    case CTEXT_LEFT:
        // CTEXT_LEFT and CTEXT_KINTOU change the default for later lines; the current line is
        // already aligned.
        state.default_alignment = 0;
        break;
    case CTEXT_KINTOU:
        state.default_alignment = 3;
        break;
    case CTEXT_COLOR:
        set_color(sink, {argument(command, 0, 0), argument(command, 1, 0), argument(command, 2, 0),
                         argument(command, 3, 1)});
        break;
    case CTEXT_SIZE:
        if (!args.empty()) set_size(args[0]);
        break;
    case CTEXT_RSIZE:
        if (!args.empty()) scale_size(args[0]);
        break;
    case CTEXT_TABLE: {
        state.tab_stops.clear();
        float sum = 0;
        // Stops are the running sums of the column widths, scaled by the size. For example, 2 and
        // 3 at size 1 give stops at 2 and 5.
        for (float a : args) state.tab_stops.push_back((sum += a) * state.size);
        state.tab_index = 0;
        break;
    }
    case CTEXT_DELIMITER:
        if (size_t(state.tab_index) + 1 < state.tab_stops.size()) {
            // The move is relative to line_start, so stops are measured from the start of the line
            // or group.
            move_pen(sink, state.line_start + state.tab_stops[size_t(state.tab_index)] - pen_x);
            ++state.tab_index;
        }
        break;
    case CTEXT_HSPACE:
        move_pen(sink, state.size * argument(command, 0, 0));
        // A negative space can move the pen left of the line start, and later breaks then return
        // there.
        state.line_start = std::min(state.line_start, pen_x);
        break;
    case CTEXT_VSPACE:
        sink.translate(0, -state.size * argument(command, 0, 0));
        break;
    default:
        break;
    }
}

void ctext::draw_text_run(text_block_sink& sink, const std::string& text) {
    // draw_run scales the run by the size, so the gap is divided by it. A size of 0 gets no gap.
    sink.draw_run(text, state.size, state.size != 0 ? state.spacing / state.size : 0);
    int count = 0;
    // The pen advances by the run's unscaled width times the size.
    move_pen(sink, state.size * sink.run_width(text, count));
}

void ctext::set_color(text_block_sink& sink, const RGBAf& color) {
    state.color = color;
    sink.set_color(color);
}

void ctext::set_size(float size) {
    state.size = size;
}

void ctext::scale_size(float factor) {
    state.size *= factor;
}
