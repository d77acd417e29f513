#pragma once
// Markup text of information, credit, caution and title pages, parsed once into a flat list of
// layout codes over text runs and commands, then laid out and drawn as a block of lines.
//   {...}          a group: its layout state is restored at its end
//   |annotation    inside a group: small text spread over the group ("\Kintou\Rsize[0.5]" implied)
//   blank lines, "\\"   a new line; a single newline joins the lines with nothing between
//   \Left \Center \Right \Kintou \Color[r,g,b,a] \Size[s] \Rsize[f] \Hspace[w] \Vspace[h] \Table[w,..]
//   & _ ^          Delimiter (next tab stop), Subscript, Superscript
//   %              a comment through the end of its line
#include <cstdint>
#include <string>
#include <vector>

#include "formats/color_table.h"

enum ctext_code_kind : uint8_t {
    CTEXT_COMMAND = 1,  // value: index into commands
    CTEXT_TEXT = 2,     // value: index into texts
    CTEXT_GROUP_OPEN = 3,
    CTEXT_GROUP_CLOSE = 4,
    CTEXT_NEW_LINE = 5,
    CTEXT_ANNOTATION = 6,
};

struct ctext_code {
    uint8_t code = 0;
    int32_t value = 0;
    bool operator==(const ctext_code&) const = default;
};

// Command codes (the command table's row + 1), as the layout switches on them.
enum ctext_command_code {
    CTEXT_LEFT = 1,
    CTEXT_CENTER,
    CTEXT_RIGHT,
    CTEXT_KINTOU,
    CTEXT_COLOR,
    CTEXT_SIZE,
    CTEXT_RSIZE,
    CTEXT_TABLE,
    CTEXT_DELIMITER,
    CTEXT_HSPACE,
    CTEXT_VSPACE,
    CTEXT_SUBSCRIPT,
    CTEXT_SUPERSCRIPT,
};

struct ctext_command {
    int32_t command = -1;  // row of the command table, -1 for an unknown name
    std::vector<int32_t> int_args;
    std::vector<float> float_args;

    int code() const { return command + 1; }
};

// The layout state of a text block; groups save and restore it.
struct kvl_text_block_info {
    float line_start = 0;    // x of the current line's left edge
    float right_extent = 0;  // the largest pen x reached in this scope
    float reserved = 0;
    float block_width = 0;  // lines align against it
    float height_above = 0;
    float depth_below = 0;
    float line_metrics[3] = {0, 0, 0};  // width, ascent, descent of the line last measured
    float size = 1;
    RGBAf color;
    float spacing = 0;              // extra gap after each glyph of a Kintou line
    uint8_t default_alignment = 0;  // 0 left, 1 centre, 2 right, 3 Kintou
    std::vector<float> tab_stops;
    int tab_index = 0;
};

// What a text block draws through: the GL model-view matrix and the locked glyph font, or a
// recorder in tests.
struct text_block_sink {
    virtual ~text_block_sink() = default;
    virtual void translate(float x, float y) = 0;
    // The run scaled by `size`, with `gap` (at that scale) after every glyph; the pen stays.
    virtual void draw_run(const std::string& text, float size, float gap) = 0;
    // The plain width of the run at size 1; `count` its characters.
    virtual float run_width(const std::string& text, int& count) = 0;
    virtual RGBAf current_color() = 0;
    virtual void set_color(const RGBAf& color) = 0;
};

struct ctext {
    int depth = 0;
    std::vector<ctext_code> codes;
    std::vector<ctext_command> commands;
    std::vector<std::string> texts;
    const char* end = nullptr;  // where the last parse stopped

    std::vector<kvl_text_block_info> state_stack;
    kvl_text_block_info state;
    float pen_x = 0;
    float group_drop = 0;  // the downward move at a group's end
    float measuring_size = 1;

    // Parses a NUL-terminated text, appending to the lists; false for malformed markup (what was
    // appended before the error stays). The cursor is left where parsing stopped.
    bool parse(const char*& cursor);
    bool parse(const std::string& text);
    void clear();

    // The block, left-aligned in the current colour, the baseline of its last line at the origin.
    void draw();
    void draw(text_block_sink& sink);
    // Against a given block width, with a default alignment (1 centre, 2 right, 3 Kintou).
    void draw_aligned(float block_width, uint8_t alignment);
    void draw_aligned(text_block_sink& sink, float block_width, uint8_t alignment);

    // Lines from `index` up to the end or a group's close (left unconsumed): the widest width, the
    // heights above the first line break and below it (negative). Returns the line count.
    int measure(text_block_sink& sink, size_t& index, float& widest, float& above, float& below);
    // One line up to a new line, annotation or group close (left unconsumed): its width, ascent and
    // descent. Returns its items: characters of runs plus one per group.
    int measure_line(text_block_sink& sink, size_t& index, float metrics[3]);

  private:
    bool parse_level(const char*& p);
    bool parse_command(const char*& p);
    bool parse_arguments(ctext_command& command, const char*& p);
    void parse_text_run(const char*& p);

    void start_drawing(text_block_sink& sink, float block_width, uint8_t alignment, bool given_width);
    void draw_lines(text_block_sink& sink, const kvl_text_block_info& initial);
    void align_line(text_block_sink& sink, size_t first_code);
    void exec_command(text_block_sink& sink, int index);
    void draw_text_run(text_block_sink& sink, const std::string& text);
    void measure_command(const ctext_command& command, float& width, float& descent, float& table_width,
                         bool& table_line);
    void move_pen(text_block_sink& sink, float dx);
    void open_group(text_block_sink& sink, size_t index);
    void close_group(text_block_sink& sink);
    void set_color(text_block_sink& sink, const RGBAf& color);
    void set_size(float size);
    void scale_size(float factor);
};
