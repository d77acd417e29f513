#pragma once
// The numbers of the menu cascade, apart from GL so that they can be checked alone: where each open
// menu stands and how opaque it is, the size of a panel from its measured texts, the rows of the
// highlight band, the corner and glyph vertices. Units are text lines (one row = 1), y up, the panel
// hanging down from its top-left corner.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vector.h"
#include "display/onscreen_menus.h"

// The place and opacity of level i of n open menus, the fade t of the top one running from 0 (just
// opened) to 1.
struct menu_level_look {
    float x = 0, y = 0, z = 0;
    float alpha = 0;
};
menu_level_look menu_level_at(int level, int count, float t, float behind_alpha, float fading_rate,
                              const vector3<float>& origin);

struct text_extent {
    float width = 0, height = 0;
};
using text_measurer = std::function<text_extent(std::string_view)>;

struct menu_panel_layout {
    std::string title;
    std::vector<std::string> texts;  // one per item
    std::vector<float> text_widths;  // as measured, one per item
    float title_height = 0;          // 1.1 x the title's measured height
    float width = 0, height = 0;     // of the texts, margins not included
    bool check_column = false;
    // Of the background: the texts plus the check column and 0.4 on each side.
    float panel_width() const { return width + (check_column ? 1.0f : 0.0f) + 0.8f; }
    float panel_height() const { return height + 0.8f; }
    // The top of the first row, where the highlight band of row 0 begins.
    float row_top() const { return -0.9f - title_height; }
    // Where the item texts start, from the panel's left edge: past the margin and the check column.
    float text_left() const { return 0.4f + (check_column ? 1.0f : 0.0f); }
    // Where a child menu's arrow starts, from the start of its text.
    float arrow_offset(size_t item) const { return text_widths[item] + 0.5f; }
};
menu_panel_layout layout_menu_panel(const menu2& menu, const text_measurer& measure);
// Whether items of this kind show a check mark when on.
bool has_check_mark(int kind);
// Whether the item's state is on: its switch, option, selection, key-group membership or target.
bool menu_item_checked(const menu_item2& item);

// The highlight band of row `selected`: from `top` down to `bottom`.
struct band {
    float top = 0, bottom = 0;
};
band highlight_band(float row_top, int selected);

// cos and sin of 0, 10, ..., 90 degrees: the rim of every rounded corner.
const std::array<vector2<float>, 10>& corner_table();
// The ten rim points of each corner of a P x Q panel with corner radius r, in the order the fans
// and the border take them: top left, bottom left, bottom right, top right.
std::array<std::array<vector2<float>, 10>, 4> corner_rims(float width, float height, float radius);
std::array<vector2<float>, 4> corner_centres(float width, float height, float radius);

// The fans of the check diamond and of the child arrow, for a glyph of size q.
std::array<vector2<float>, 4> check_diamond(float q);
std::array<vector2<float>, 6> child_arrow(float q);
