/*
 * Builds each star's shown name and designation from the label switches and stores show_name,
 * has_designation and label_width on the star. update_star_name_strings sends the texts as UI
 * strings in batched SetStrings commands, under each star's name and designation keys. The
 * planetarium label drawing only reads those flags and looks the texts up with ui_text, so the
 * rebuild must run before labels are drawn. The rebuild holds the scene lock; text measuring holds
 * the font lock.
 */
#include "deepsky/star_names.h"

#include <GL/glew.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "deepsky/constellation_abbreviations.h"
#include "deepsky/draw_list_planetarium.h"
#include "deepsky/star_catalogue.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/billboards.h"
#include "gfx/gl_font.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "script/exec_calls.h"
#include "script/selection.h"
#include "script/switches.h"

namespace {

// Indexed by the star's bayer field, 0..23.
constexpr const char* GREEK_LETTERS[24] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ", "ι", "κ", "λ", "μ",
                                           "ν", "ξ", "ο", "π", "ρ", "σ", "τ", "υ", "φ", "χ", "ψ", "ω"};

int bayer_letter(const kvl_star& star) {
    // -1 when the switch is off or the letter is out of range; make_star_designation then leaves
    // out both the letter and its superscript.
    return is_switch_on(SWITCH_STAR_BAYER) && star.bayer < 24 ? star.bayer : -1;
}

std::string abbreviation(const kvl_star& star) {
    // When the constellation-boundary switch is on, the abbreviation is dropped.
    if (is_switch_on(SWITCH_CONSTELLATION_BOUNDARY)) return {};
    const char* record = constellation_record(star.constellation);
    return record ? record : "";
}

bool name_shown(const kvl_star& star) {
    if (!is_switch_on(SWITCH_STAR_NAME) || !is_ui_key(star.key)) return false;
    // A name is shown only for a key that has a UI entry; with the select switch on, only for
    // selected stars.
    return !is_switch_on(SWITCH_STAR_SELECT) || is_selected(star.key);
}

// Items for SetStrings, sent in commands of at most STAR_STRINGS_PER_COMMAND.
struct string_batch {
    std::vector<std::string> items;

    void add(const std::string& key, const std::string& text) {
        items.push_back(key + ": " + text);
        // Sends a command when the limit is reached, so no command carries more than
        // STAR_STRINGS_PER_COMMAND items; the caller must flush the rest.
        if (items.size() >= STAR_STRINGS_PER_COMMAND) flush();
    }
    void flush() {
        if (!items.empty()) exec_string_list_command(COMMAND_SET_STRINGS, items);
        items.clear();
    }
};

bool planetarium_label_hidden(const kvl_draw_struct& draw, const vector3<double>& direction) {
    const double r2 = double(draw.sky_eye_ratio) * draw.sky_eye_ratio - 1;
    return r2 > 0 && (direction + draw.sky_eye_shift).norm2() < r2;
}

void draw_planetarium_label(const kvl_draw_struct& draw, const kvl_star& star) {
    const auto& c = global_settings.configuration;
    const vector3<double>& p = star.apparent_direction;
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    const float m = toward_eye_pos(draw.render_camera);
    // The label is shifted by (h, h); dividing by √2 makes that diagonal shift 0.2 · apparent size
    // · m / screen_z long, so the text clears the sprite.
    const float h = 0.2f * star.apparent_size / 1.4142f * (m / c.screen_z);
    glTranslatef(h, h, 0);
    const float s = m / c.screen_z * (3.3f * draw.label_size) * c.screen_w / 180;
    glScalef(s, s, s);
    if (star.show_name) {
        glColor4f(0.9f, 0.9f, 1.0f, 0.8f);
        draw_text_utf8_locked(ui_text(star.name_key), true);
    }
    if (star.has_designation) {
        glColor3f(0.7f, 0.7f, 0.6f);
        draw_text_utf8_locked(ui_text(star.designation_key), true);
    }
    glPopMatrix();
}

}  // namespace

// Example: bayer 0, superscript 2, Flamsteed 58, component 'A' and "Ori" give "58α\S2OriA".
// Without a Bayer letter the result is "58Ori". With neither, the text stays empty and no
// component is appended.
std::string make_star_designation(int bayer, int superscript, int flamsteed, char component,
                                  const std::string& constellation) {
    std::string text;
    if (bayer >= 0 && bayer < 24) {
        if (flamsteed != -1) text = std::to_string(flamsteed);
        text += GREEK_LETTERS[bayer];
        if (superscript != -1) text += "\\S" + std::to_string(superscript);
        text += constellation;
    } else if (flamsteed != -1) {
        text = std::to_string(flamsteed) + constellation;
    }
    if (!text.empty() && component != ' ' && component != 0) text += component;
    return text;
}

float measure_label_text(const std::string& text) {
    const std::lock_guard lock(font_lock());
    float width = 0, scale = 1;
    font_measure_text(glyph_font, text, width, scale);
    // A non-finite width counts as 0, so label_width stays finite.
    return std::isfinite(width) ? width : 0;
}

void make_star_label_strings(kvl_star& star, std::string& designation, std::string& name) {
    // The Flamsteed number is used only while its switch is on.
    const int flamsteed = is_switch_on(SWITCH_STAR_FRAMSTEED) ? star.flamsteed : -1;
    designation = make_star_designation(bayer_letter(star), star.bayer_index, flamsteed, char(star.component),
                                        abbreviation(star));
    // The catalogue number follows a colon: "αOri" and hip 27989 give "αOri:27989"; with no other
    // designation, just "27989".
    if (is_switch_on(SWITCH_STAR_HIP) && star.hip != -1) {
        if (!designation.empty()) designation += ':';
        designation += std::to_string(star.hip);
    }
    star.show_name = name_shown(star);
    star.has_designation = !designation.empty();
    star.label_width = 0;
    name.clear();
    if (star.show_name) {
        name = ui_text(star.key);
        star.label_width += measure_label_text(name);
    }
    if (star.has_designation) {
        // With a name also shown, the designation is put in parentheses before measuring and
        // counts at 0.8 of its width: a name width of 50 and a designation width of 40 give 50 +
        // 32 = 82.
        if (star.show_name) designation.insert(0, 1, '(').push_back(')');
        star.label_width += 0.8f * measure_label_text(designation);
    }
}

// Under the scene lock, so that no view draws half-made labels.
void update_star_name_strings() {
    // Every star's label fields change here, so no view may draw from them until the loop
    // finishes.
    const std::lock_guard lock(scene_lock());
    string_batch batch;
    std::string designation, name;
    for (kvl_star& star : stars) {
        make_star_label_strings(star, designation, name);
        // Empty texts are not sent.
        if (!designation.empty()) batch.add(star.designation_key, designation);
        if (!name.empty()) batch.add(star.name_key, name);
    }
    batch.flush();
}

// Only the stars of this frame's visible list have a direction of this frame.
std::vector<int> planetarium_star_labels(const kvl_draw_struct& draw) {
    std::vector<int> labelled;
    // With all four label switches off, nothing is labelled and the list is not walked.
    if (!is_switch_on(SWITCH_STAR_NAME) && !is_switch_on(SWITCH_STAR_BAYER) &&
        !is_switch_on(SWITCH_STAR_FRAMSTEED) && !is_switch_on(SWITCH_STAR_HIP))
        return labelled;
    for (int i : planetarium_visible_stars) {
        if (i < 0 || i >= star_count()) continue;
        const kvl_star& star = stars[size_t(i)];
        if ((star.show_name || star.has_designation) &&
            !planetarium_label_hidden(draw, star.apparent_direction))
            labelled.push_back(i);
    }
    return labelled;
}

void draw_star_names_planetarium(const kvl_draw_struct& draw) {
    const std::vector<int> labelled = planetarium_star_labels(draw);
    if (labelled.empty()) return;
    // Depth testing is off while labels are drawn, so nothing already in the depth buffer hides
    // them; it is switched back on afterwards.
    glDisable(GL_DEPTH_TEST);
    for (int i : labelled) draw_planetarium_label(draw, stars[size_t(i)]);
    glEnable(GL_DEPTH_TEST);
}
