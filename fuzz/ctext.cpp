/*
 * Parses the fuzz input as formatted text and, if it parses, lays it out plainly and aligned
 * against a sink that draws nothing.
 */
#include <string>

#include "gfx/ctext.h"

namespace {

// Lays the block out as drawing does, with glyphs of a fixed width.
struct null_sink : text_block_sink {
    RGBAf color;
    void translate(float, float) override {}
    void draw_run(const std::string&, float, float) override {}
    // Each byte counts as one glyph half a unit wide: a 6-byte run counts 6 and measures 3.
    float run_width(const std::string& text, int& count) override {
        count = int(text.size());
        return 0.5f * float(text.size());
    }
    RGBAf current_color() override { return color; }
    void set_color(const RGBAf& c) override { color = c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ctext text;
    if (!text.parse(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    null_sink sink;
    text.draw(sink);
    text.draw_aligned(sink, 10, 3);
    return 0;
}
