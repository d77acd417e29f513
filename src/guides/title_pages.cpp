/*
 * Draws one title page at a time in a fixed camera modelview. draw_title_page turns the countdown
 * into a progress x in [0, 1] and hands it to that page's drawer, which fades, moves or scrolls
 * with it. Each text page is first sized by measure_text_block, through a sink that only measures,
 * and that size sets its scale and centring before the real draw.
 */
#include "guides/title_pages.h"

#include <GL/glew.h>

#include <algorithm>

#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "guides/hud_frame.h"
#include "guides/hud_readouts.h"
#include "script/countdown.h"
#include "script/language_texts.h"

overlay_image title_image;

namespace {

constexpr int THEME_PAGE = 3;

// Only measures: the runs' widths from the glyph font.
struct measuring_sink final : text_block_sink {
    void translate(float, float) override {}
    void draw_run(const std::string&, float, float) override {}
    // The glyph count comes back through count; scale goes in as 1, and what the call leaves in it
    // is not used.
    float run_width(const std::string& text, int& count) override {
        float width = 0, scale = 1;
        count = text_measure_utf8(text, width, scale);
        return width;
    }
    RGBAf current_color() override { return {1, 1, 1, 1}; }
    void set_color(const RGBAf&) override {}
};

void uniform_scale(float s) {
    glScalef(s, s, s);
}

text_block_size measured(ctext& text) {
    measuring_sink sink;
    return measure_text_block(text, sink);
}

}  // namespace

// For example, total 40 and remaining 10 give 0.75. A remaining above the total goes negative and
// is clamped to 0, and a total of 0 or less returns before the division.
float title_progress(int total, int remaining) {
    if (total <= 0) return 0;
    return std::clamp(1.0f - float(remaining) / float(total), 0.0f, 1.0f);
}

text_block_size measure_text_block(ctext& text, text_block_sink& sink) {
    text.measuring_size = 1;
    text_block_size size;
    size_t index = 0;
    // measure_line moves index past the line it measures. The three codes skipped one at a time
    // start no line and add no size.
    while (index < text.codes.size()) {
        const uint8_t code = text.codes[index].code;
        if (code == CTEXT_NEW_LINE || code == CTEXT_ANNOTATION || code == CTEXT_GROUP_CLOSE) {
            ++index;
            continue;
        }
        float metrics[3];
        text.measure_line(sink, index, metrics);
        size.width = std::max(size.width, metrics[0]);
        size.height += metrics[1] - metrics[2];
    }
    return size;
}

roll_placement credits_roll_placement(const text_block_size& block, float width, float dy, float x) {
    // The block is scaled to `width` and shifted left by half its width to centre it, and x moves
    // it from a full block height lower up to dy / c. For example, a block 200 wide and 50 tall,
    // with width 400, dy 10 and x 0.5, gives c = 2, x = -100 and y = 5 - 25 = -20. The caller
    // keeps block.width above 0.
    const float c = width / block.width;
    return {c, -block.width / 2, dy / c - (1 - x) * block.height};
}

bool refresh_title_image() {
    if (language_texts.title_image_stale) {
        // The flag is cleared before set_path, so the path is set once per stale mark. An empty
        // image name gives an empty path, and the call then returns false.
        language_texts.title_image_stale = false;
        title_image.set_path(language_texts.title_image.empty()
                                 ? std::string()
                                 : make_path(directories[DIR_LOCALE], language_texts.title_image),
                             language_texts.title_image_named_at);
    }
    return !title_image.path.empty();
}

void draw_credits_roll(float x) {
    const text_block_size block = measured(language_texts.end_credits);
    if (!(block.width > 0)) return;  // an empty block has no scale
    const roll_placement p =
        credits_roll_placement(block, global_settings.credit_roll.width, global_settings.credit_roll.dy, x);
    glPushMatrix();
    uniform_scale(p.scale);
    glRotatef(-global_settings.credit_roll.angle, 1, 0, 0);
    glTranslatef(p.x, p.y, 0);
    glColor4f(1, 1, 1, 1);
    language_texts.end_credits.draw();
    glPopMatrix();
}

void draw_attention_page() {
    const text_block_size block = measured(language_texts.caution_text);
    if (!(block.width > 0)) return;
    glPushMatrix();
    // The block fills 0.8 of screen_w: a block 500 wide on a screen_w of 2000 gives a scale of
    // 3.2.
    uniform_scale(0.8f * global_settings.configuration.screen_w / block.width);
    glTranslatef(-block.width / 2, -block.height / 2, 0);
    glColor4f(1, 1, 1, 1);
    language_texts.caution_text.draw();
    glPopMatrix();
}

void draw_theater_title(float x) {
    // Not pushed: this moves the caller's matrix, which draw_title_page pops. The page comes in
    // from title_z_pos_ini at x = 0 to depth 0 at x = 1.
    glTranslatef(0, 0, global_settings.title.title_z_pos_ini * (1 - x));
    if (refresh_title_image()) {
        const int w = window_size.width, h = window_size.height;
        glColor4f(1, 1, 1, x);
        glPushMatrix();
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        title_image.draw(float(w) * global_settings.configuration.title_width_ratio, float(h));
        glDisable(GL_TEXTURE_2D);
        glPopMatrix();
        return;
    }
    uniform_scale(0.08f);
    glColor4f(0.5f, 0.7f, 1, x);
    draw_centered_line(ui_text("THEATER_TITLE"));
}

void draw_theme_page(float x) {
    const kvl_program program = get_program(get_mode(PROGRAM));
    uniform_scale(0.06f);
    glTranslatef(0, 0.5f, 0);
    glColor4f(1, 1, 1, x);
    draw_centered_line(program.title);
    // Scales compound: the subtitle is 0.8 of the title's size, and its -0.5 step counts in those
    // smaller units.
    uniform_scale(0.8f);
    glTranslatef(0, -0.5f, 0);
    if (!program.sub_title.empty()) draw_centered_line(program.sub_title);
}

void draw_title_page(const kvl_draw_struct& draw, int page) {
    const float x = title_progress(countdown.total, countdown.remaining);
    const float screen_w = global_settings.configuration.screen_w;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    set_camera_fixed_modelview(draw);
    switch (page) {
    case 0:
        if (language_texts.credits_loaded) draw_credits_roll(x);
        break;
    case 1:
        if (language_texts.caution_loaded) draw_attention_page();
        // Ready before the title page follows.
        if (refresh_title_image() && !title_image.loaded) title_image.load_texture();
        break;
    case 2:
        uniform_scale(0.5f * screen_w);
        draw_theater_title(x);
        break;
    default:
        // Pages past 2 all get this width scale, but only THEME_PAGE draws anything under it.
        uniform_scale(screen_w * global_settings.configuration.title_width_ratio);
        if (page == THEME_PAGE) draw_theme_page(x);
        break;
    }
    glPopMatrix();
    // Only depth testing is restored; lighting stays off and blending stays on.
    glEnable(GL_DEPTH_TEST);
}
