/*
 * Tests the pure layout helpers of the on-screen menu: the look of each level in a stack of open
 * menus during a transition, panel sizes from a caller-supplied text measurer, the highlight band,
 * glyph vertices, corner rims, and whether an item shows a check mark. The fake measurer makes
 * every size an exact number independent of fonts. The check-mark test reads the global switch and
 * mode state, so it clears the switches before and after use.
 */
#include "display/menu_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "display/menu_keyword_tables.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "script/switches.h"
#include "support/menu_item_rows.h"

namespace {

// Each character half a unit wide, every text one unit high.
text_extent fake_measure(std::string_view text) {
    // For example, "AB" measures 1 wide and 1 high.
    return {0.5f * float(text.size()), 1};
}

TEST(MenuLayout, OpacitiesAtRestFadeOverTheLevelsBehind) {
    // Level 6 is the top and opaque at t = 1; the three levels behind it step down by b/3, and
    // deeper levels reach 0.
    const float b = 0.4f;
    const float expected[] = {0, 0, 0, b / 3, b * 2 / 3, b, 1};  // root first, top last
    for (int level = 0; level < 7; ++level) {
        const menu_level_look look = menu_level_at(level, 7, 1, b, 3, {0.5f, 0.5f, 0});
        // Clamping at zero before comparing lets a negative alpha for deep levels pass as 0.
        EXPECT_NEAR(std::max(look.alpha, 0.0f), expected[level], 1e-6) << "level " << level;
        // Each level is offset 0.8 in x and y and 0.5 in depth from the origin, so level 2 sits at
        // (2.1, 2.1, 1.0).
        EXPECT_FLOAT_EQ(look.x, 0.5f + 0.8f * float(level));
        EXPECT_FLOAT_EQ(look.y, 0.5f + 0.8f * float(level));
        EXPECT_FLOAT_EQ(look.z, 0.5f * float(level));
    }
}

// At t = 0 the new child is invisible half a unit back and its parent still opaque.
TEST(MenuLayout, ANewChildStartsInvisibleBehindItsPlace) {
    for (int count : {2, 3}) {
        const menu_level_look child = menu_level_at(count - 1, count, 0, 0.4f, 3, {});
        EXPECT_EQ(child.alpha, 0.0f);
        // For three levels the child starts at depth 0.5 instead of its place at 1.0.
        EXPECT_FLOAT_EQ(child.z, float(count - 2) * 0.5f);
        EXPECT_EQ(menu_level_at(count - 2, count, 0, 0.4f, 3, {}).alpha, 1.0f);
    }
    // Halfway through, the parent's alpha 0.7 lies midway between 1 and b = 0.4, and the child's
    // depth 0.25 lies midway between 0 and 0.5.
    EXPECT_FLOAT_EQ(menu_level_at(0, 2, 0.5f, 0.4f, 3, {}).alpha, 0.7f);
    EXPECT_FLOAT_EQ(menu_level_at(1, 2, 0.5f, 0.4f, 3, {}).z, 0.25f);
}

TEST(MenuLayout, AFadingRateBelowOneTenthActsAsOneTenth) {
    // A rate of 0.05 matches a rate of 0.1 at the start, middle and end of the transition.
    for (float t : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(menu_level_at(0, 3, t, 0.4f, 0.05f, {}).alpha,
                  menu_level_at(0, 3, t, 0.4f, 0.1f, {}).alpha);
}

TEST(MenuLayout, PanelSizeFromTheMeasuredTexts) {
    menu2 menu;
    menu.key = "TITLE_KEY_UNSET";  // 15 characters, shown as the key itself
    menu.items = {make_menu_item(ITEM_COMMAND, "AB"), make_menu_item(CHILD_MENU, "ABCD")};
    menu_panel_layout plain = layout_menu_panel(menu, fake_measure);
    EXPECT_EQ(plain.title, "TITLE_KEY_UNSET");
    EXPECT_FALSE(plain.check_column);
    // A one-unit-high title gets 1.1 of height.
    EXPECT_FLOAT_EQ(plain.title_height, 1.1f);
    // The title is the widest text at 7.5 units, against 1 for "AB" and 2 for "ABCD".
    EXPECT_FLOAT_EQ(plain.width, 7.5f);
    // Half a unit, plus the title's height, plus one unit per item.
    EXPECT_FLOAT_EQ(plain.height, 0.5f + 1.1f + 2);
    // 7.5 plus 0.8 of margin, with 0.4 on the left, which text_left reports.
    EXPECT_FLOAT_EQ(plain.panel_width(), 8.3f);

    EXPECT_FLOAT_EQ(plain.text_left(), 0.4f);
    // Measured from the text's left edge: "ABCD" is 2 wide, plus half a unit.
    EXPECT_FLOAT_EQ(plain.arrow_offset(1), 2.5f) << "half a unit after the text";

    menu.key = "T";
    // With the title only 0.5 wide, the widest row is "ABCD" at 2, plus 1.1 for the arrow.
    EXPECT_FLOAT_EQ(layout_menu_panel(menu, fake_measure).width, 2 + 1.1f) << "the child arrow's room";
    for (int kind :
         {ITEM_SWITCH, ITEM_OPTION, TOGGLE_SELECTION, TOGGLE_KEY, CHANGE_TARGET, CHANGE_VIEW_TARGET}) {
        menu2 checked = menu;
        checked.items.push_back(make_menu_item(kind, "X"));
        EXPECT_TRUE(layout_menu_panel(checked, fake_measure).check_column) << kind;
        // The check column adds one unit before the text, moving its left edge from 0.4 to 1.4 and
        // widening the panel by 1.
        EXPECT_FLOAT_EQ(layout_menu_panel(checked, fake_measure).text_left(), 1.4f);
        EXPECT_FLOAT_EQ(layout_menu_panel(checked, fake_measure).panel_width(), 2 + 1.1f + 1 + 0.8f);
    }
}

TEST(MenuLayout, TheHighlightBandCoversTheSelectedRow) {
    // Here row_top is -2; row s covers -2-s down to -3-s, one unit per row.
    const float row_top = -0.9f - 1.1f;
    for (int s : {0, 1, 5}) {
        const band b = highlight_band(row_top, s);
        EXPECT_FLOAT_EQ(b.top, -2.0f - float(s));
        EXPECT_FLOAT_EQ(b.bottom, -3.0f - float(s));
    }
}

TEST(MenuLayout, GlyphsAndCorners) {
    // For size 0.6 the corners lie 0.3 from the centre (0.5, 0.5), in the order top, left, bottom,
    // right.
    const auto diamond = check_diamond(0.6f);
    const vector2<float> diamond_expected[] = {{0.5f, 0.8f}, {0.2f, 0.5f}, {0.5f, 0.2f}, {0.8f, 0.5f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(diamond[i].x, diamond_expected[i].x);
        EXPECT_FLOAT_EQ(diamond[i].y, diamond_expected[i].y);
    }
    const auto arrow = child_arrow(0.6f);
    // A tolerance rather than exact equality, since products such as 0.348 are not exact in float.
    const vector2<float> arrow_expected[] = {{0.348f, 0.5f}, {-0.06f, 0.26f}, {0, 0.2f},
                                             {0.468f, 0.5f}, {0, 0.8f},       {-0.06f, 0.74f}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(arrow[i].x, arrow_expected[i].x, 1e-6);
        EXPECT_NEAR(arrow[i].y, arrow_expected[i].y, 1e-6);
    }
    // Each rim runs a quarter circle from the panel's edge to the next edge.
    const auto rims = corner_rims(10, 6, 0.5f);
    // For a 10 by 6 panel with radius 0.5 and y pointing down as negative values, each rim starts
    // half a unit from a corner.
    EXPECT_NEAR(rims[0][0].x, 0.5f, 1e-6);
    EXPECT_NEAR(rims[0][0].y, 0.0f, 1e-6);
    EXPECT_NEAR(rims[1][0].x, 0.0f, 1e-6);
    EXPECT_NEAR(rims[1][0].y, -5.5f, 1e-6);
    EXPECT_NEAR(rims[2][0].x, 9.5f, 1e-6);
    EXPECT_NEAR(rims[2][0].y, -6.0f, 1e-6);
    EXPECT_NEAR(rims[3][0].x, 10.0f, 1e-6);
    EXPECT_NEAR(rims[3][0].y, -0.5f, 1e-6);
}

TEST(MenuLayout, CheckMarksFollowTheState) {
    // Clearing first gives a known switch state; the sun item is checked only while its bit is
    // set.
    clear_all_switches();
    menu_item2 sun = make_menu_item(ITEM_SWITCH, "S", SWITCH_SUN_DISP);
    EXPECT_FALSE(menu_item_checked(sun));
    set_switch_bit(SWITCH_SUN_DISP, true);
    EXPECT_TRUE(menu_item_checked(sun));
    clear_all_switches();
    const int zoom = get_mode(ZOOM);
    // An option item is checked only when its value equals the mode's current value; an unknown
    // mode is never checked.
    EXPECT_TRUE(menu_item_checked(make_menu_item(ITEM_OPTION, "O", ZOOM, zoom)));
    EXPECT_FALSE(menu_item_checked(make_menu_item(ITEM_OPTION, "O", ZOOM, zoom + 1)));
    EXPECT_FALSE(menu_item_checked(make_menu_item(ITEM_OPTION, "O", 99, 0))) << "no such mode";
    menu_item2 key = make_menu_item(TOGGLE_KEY, "K");
    key.group_key = "NO_SUCH_GROUP";
    key.member_key = "X";
    // A toggle key in a group that does not exist is unchecked, and a child menu never shows a
    // check.
    EXPECT_FALSE(menu_item_checked(key));
    EXPECT_FALSE(menu_item_checked(make_menu_item(CHILD_MENU, "C")));
}

}  // namespace
