/*
 * Computes the geometry of the menu cascade without drawing anything. menu_level_at places and
 * fades each open level, and layout_menu_panel sizes a panel from texts measured by the caller's
 * function. The other functions give the highlight band and the vertices of the rounded corners,
 * check diamonds and child arrows. Nothing keeps state except the corner table, which is built
 * once on first use.
 */
#include "display/menu_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/menu_keyword_tables.h"
#include "formats/key_groups.h"
#include "formats/modes.h"
#include "gfx/ui_strings.h"
#include "script/selection.h"
#include "script/switches.h"

namespace {

constexpr float LEVEL_STEP = 0.8f;   // each level right and down of its parent
constexpr float LEVEL_DEPTH = 0.5f;  // and in front of it
constexpr float CHILD_ARROW_WIDTH = 1.1f;

// The opacity of a menu k levels behind the top one, at rest.
float behind_alpha_at_rest(int k, float behind_alpha, float fading_rate) {
    // The top menu is fully opaque at rest. From one level back, opacity drops by behind_alpha /
    // fading_rate per level: behind_alpha 0.6 with rate 4 gives 0.6 at k = 1 and 0.45 at k = 2.
    if (k == 0) return 1;
    return behind_alpha * (1 - float(k - 1) / fading_rate);
}

}  // namespace

menu_level_look menu_level_at(int level, int count, float t, float behind_alpha, float fading_rate,
                              const vector3<float>& origin) {
    // The floor of 0.1 keeps the divisor in behind_alpha_at_rest away from zero and from negative
    // rates.
    const float rate = std::max(fading_rate, 0.1f);
    const int k = count - 1 - level;
    float slide = 0, alpha;
    if (k == 0) {
        // The top menu fades in with t and slides forward one depth step. At t = 0 its z equals
        // that of the level below it, and at t = 1 it reaches its own depth.
        alpha = t;
        slide = -(1 - t);
    } else {
        // From the opacity it had one level further forward to the one it has now.
        alpha = behind_alpha_at_rest(k - 1, behind_alpha, rate) * (1 - t) +
                behind_alpha_at_rest(k, behind_alpha, rate) * t;
    }
    const float i = float(level);
    return {origin.x + LEVEL_STEP * i, origin.y + LEVEL_STEP * i, (i + slide) * LEVEL_DEPTH + origin.z,
            alpha};
}

bool has_check_mark(int kind) {
    switch (kind) {
    case ITEM_SWITCH:
    case ITEM_OPTION:
    case TOGGLE_SELECTION:
    case TOGGLE_KEY:
    case CHANGE_TARGET:
    case CHANGE_VIEW_TARGET:
        return true;
    default:
        return false;
    }
}

bool menu_item_checked(const menu_item2& item) {
    switch (item.kind) {
    case ITEM_SWITCH:
        return is_switch_on(item.id);
    case ITEM_OPTION:
        return item.id >= 0 && item.id < MODE_COUNT && get_mode(item.id) == item.param;
    case TOGGLE_SELECTION:
        return is_selected(item.text_key);
    case TOGGLE_KEY:
        return key_group_exists(item.group_key) && key_group_contains(item.group_key, item.member_key);
    case CHANGE_TARGET:
        return get_mode(TARGET) == item.param;
    case CHANGE_VIEW_TARGET:
        return get_mode(VIEW_TARGET) == item.param;
    default:
        return false;
    }
}

menu_panel_layout layout_menu_panel(const menu2& menu, const text_measurer& measure) {
    menu_panel_layout layout;
    layout.title = ui_text(menu.key);
    const text_extent title = measure(layout.title);
    layout.title_height = 1.1f * title.height;
    layout.width = title.width;
    layout.height = 0.5f + layout.title_height;
    for (const menu_item2& item : menu.items) {
        layout.texts.push_back(ui_text(item.text_key));
        text_extent text = measure(layout.texts.back());
        layout.text_widths.push_back(text.width);
        // The arrow widens only the panel; text_widths keeps the bare width because arrow_offset
        // measures from the end of the text. A title 5 wide and a child item 4.2 wide give width
        // 5.3.
        if (item.kind == CHILD_MENU) text.width += CHILD_ARROW_WIDTH;
        layout.width = std::max(layout.width, text.width);
        layout.height += text.height;
        layout.check_column |= has_check_mark(item.kind);
    }
    return layout;
}

band highlight_band(float row_top, int selected) {
    // Rows are one unit tall below row_top, so row_top -2 and selected 2 give a band from -4 down
    // to -5.
    const float top = row_top - float(selected);
    return {top, top - 1};
}

const std::array<vector2<float>, 10>& corner_table() {
    static const std::array<vector2<float>, 10> table = [] {
        std::array<vector2<float>, 10> t{};
        for (int i = 0; i < 10; ++i) {
            // Ten 10-degree steps reach 90 degrees at i = 9, so each quarter circle includes both
            // of its end points.
            const double a = 10.0 * i * std::numbers::pi / 180;
            t[size_t(i)] = {float(std::cos(a)), float(std::sin(a))};
        }
        return t;
    }();
    return table;
}

std::array<vector2<float>, 4> corner_centres(float width, float height, float r) {
    return {{{r, -r}, {r, r - height}, {width - r, r - height}, {width - r, -r}}};
}

std::array<std::array<vector2<float>, 10>, 4> corner_rims(float width, float height, float r) {
    const auto& cs = corner_table();
    const auto centres = corner_centres(width, height, r);
    std::array<std::array<vector2<float>, 10>, 4> rims{};
    for (size_t i = 0; i < 10; ++i) {
        const float c = r * cs[i].x, s = r * cs[i].y;
        // Each corner runs from one straight edge to the next, so the four runs join into one
        // counter-clockwise loop. The top left runs from the top edge (i = 0) to the left edge (i
        // = 9), the bottom left from left to bottom, the bottom right from bottom to right, and
        // the top right from right back to top.
        rims[0][i] = {centres[0].x - s, centres[0].y + c};
        rims[1][i] = {centres[1].x - c, centres[1].y - s};
        rims[2][i] = {centres[2].x + s, centres[2].y - c};
        rims[3][i] = {centres[3].x + c, centres[3].y + s};
    }
    return rims;
}

std::array<vector2<float>, 4> check_diamond(float q) {
    const float h = 0.5f * q;
    return {{{0.5f, 0.5f + h}, {0.5f - h, 0.5f}, {0.5f, 0.5f - h}, {0.5f + h, 0.5f}}};
}

std::array<vector2<float>, 6> child_arrow(float q) {
    const float b = 0.78f * q, e = 0.1f * q, lo = 0.5f - 0.5f * q, hi = 0.5f + 0.5f * q;
    return {{{b - 2 * e, 0.5f}, {-e, e + lo}, {0, lo}, {b, 0.5f}, {0, hi}, {-e, hi - e}}};
}
