/*
 * Exercises the menu sub-mode against six fixed menus: gamepad navigation, running items, opening
 * child menus, stepping through media, opening menus by key, and the checks on stacks and commands
 * that arrive from elsewhere. Each test starts with the fixture menus built, the menu sub-mode
 * entered and the effects of entering drained. The global menu stack is read back as (menu, item)
 * pairs through open_stack and forced to any position, valid or not, through set_stack. TearDown
 * clears the global menus, stack, command sets and program slot and restores the joystick
 * settings, so no test leaks state into the next.
 */
#include "ui/menu_runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/menu_keyword_tables.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "guides/submode_overlays.h"
#include "script/command_set_tables.h"
#include "script/exec_calls.h"
#include "script/int_commands.h"
#include "script/menu_command_sets.h"
#include "script/no_param_commands.h"
#include "script/switches.h"
#include "script/view_params.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/menu_item_rows.h"
#include "support/stderr_pipe.h"
#include "ui/ui_command_handlers.h"

namespace {

using stack = std::vector<std::pair<int, int>>;

// Builds a switch-toggle command whose only parameter is the switch name; the tests use it both as
// an item's own command and inside command sets.
std::shared_ptr<const kvl_command_base> toggle(const std::string& switch_name) {
    return std::make_shared<kvl_command<std::vector<std::string>>>(COMMAND_SWITCH_TOGGLE,
                                                                   std::vector<std::string>{switch_name});
}

// A switch item keyed "MENU_SW_" plus the name, whose one command toggles that switch, so running
// it from a cleared state turns the switch on.
menu_item2 switch_item(const std::string& name, int id) {
    menu_item2 i = make_menu_item(ITEM_SWITCH, "MENU_SW_" + name, id);
    i.commands = {toggle(name)};
    return i;
}

// An option item carrying its mode and value, with a set-mode command; a child menu of these opens
// on the option whose value matches mode_array, as the child-menu test shows with ZOOM at 2
// opening VIEW at item 1.
menu_item2 option_item(int mode, int value) {
    menu_item2 i = make_menu_item(ITEM_OPTION, "OPT", mode, value);
    i.commands = {std::make_shared<kvl_command<mode_option>>(COMMAND_SET_MODE, mode_option{mode, value})};
    return i;
}

menu2 menu(const std::string& key, std::vector<menu_item2> items) {
    menu2 m;
    m.key = key;
    m.items = std::move(items);
    return m;
}

// ROOT -> VIEW -> DEEP; LOOP leads back to ROOT and to itself; MEDIA lists three images.
void build_fixture_menus() {
    // The list order fixes the indices the tests use: ROOT 0, VIEW 1, DEEP 2, LOOP 3, MEDIA 4,
    // EMPTY 5. A CHILD_MENU item's third argument is the index of the menu it opens. ROOT has four
    // items, so its selection wraps between 0 and 3.
    menu_list = {
        menu("ROOT", {switch_item("SUN_DISP", SWITCH_SUN_DISP), make_menu_item(CHILD_MENU, "VIEW", 1),
                      make_menu_item(ITEM_COMMAND, "SET_A"), make_menu_item(CHILD_MENU, "LOOP", 3)}),
        menu("VIEW", {option_item(ZOOM, 1), option_item(ZOOM, 2), make_menu_item(CHILD_MENU, "DEEP", 2)}),
        menu("DEEP", {switch_item("SUN_NAME", SWITCH_SUN_NAME)}),
        menu("LOOP", {make_menu_item(CHILD_MENU, "ROOT", 0), make_menu_item(CHILD_MENU, "LOOP", 3)}),
        menu("MEDIA",
             {make_menu_item(ITEM_COMMAND, "A"), make_menu_item(ITEM_COMMAND, "MEDIA_MENU_TITLE_KEY_9")}),
        menu("EMPTY", {}),
    };
    // media_pos is a position in this list, not a media index: seeking index 7 gives position 1.
    menu_list[4].media_indices = {4, 7, 9};
    // Entering the sub-mode opens this menu, so every test starts at ROOT.
    root_menu = 0;
}

stack open_stack() {
    stack s;
    // Empty while no menu is open, as after leaving the root with cross.
    for (const menu_state& e : menu_stack_copy()) s.emplace_back(e.menu, e.item);
    return s;
}

// Writes the global stack directly, bypassing the navigation commands, so a test can start
// anywhere, including at menus or items that do not exist.
void set_stack(const stack& s) {
    menu_stack.clear();
    for (auto [m, i] : s) menu_stack.push_back({m, i});
}

gamepad_state pressing(std::initializer_list<gamepad_button_id> buttons) {
    gamepad_state state;
    // Down and changed together mean the button was pressed in this very tick.
    for (gamepad_button_id b : buttons) state.buttons[b].down = state.buttons[b].changed = true;
    return state;
}

// With changed false the stick models a deflection held since an earlier tick, which the runtime
// does not treat as a new move.
gamepad_state stick(gamepad_axis_id axis, int value, bool changed = true) {
    gamepad_state state;
    state.axes[axis].value = value;
    state.axes[axis].changed = changed;
    return state;
}

class MenuRuntime : public command_engine_test {
  protected:
    // The handlers are registered before the sub-mode is entered, because entering runs commands;
    // take_effects then discards what entering produced, so each test sees only its own effects.
    void SetUp() override {
        command_engine_test::SetUp();
        register_int_commands();
        register_no_param_commands();
        register_ui_command_handlers();
        // Saved because the cascade test changes timer_interval.
        saved_joystick_ = global_settings.joystick;
        build_fixture_menus();
        enter_submode(SUBMODE_MENU);
        take_effects();
    }
    void TearDown() override {
        global_settings.joystick = saved_joystick_;
        menu_list.clear();
        menu_stack.clear();
        menu_command_sets.clear();
        clear_command_set_slot(PROGRAM_SLOT);
        command_engine_test::TearDown();
    }

    decltype(global_settings.joystick) saved_joystick_;
};

TEST_F(MenuRuntime, EnteringOpensTheRootWithItsFirstItemAndFadesIn) {
    EXPECT_EQ(open_stack(), (stack{{0, 0}}));
    EXPECT_EQ(menu_fade_level, 0.0f);
    EXPECT_FLOAT_EQ(menu_fade_rate, 1 / global_settings.menu.fading_duration);
}

// Each case starts in ROOT at item "from". Up at 0 wraps to 3 and down at 3 wraps to 0. Up and
// down pressed in one tick cancel out, and a stick that did not change this tick does not move the
// selection.
TEST_F(MenuRuntime, TheSelectionWrapsAtBothEnds) {
    const struct {
        gamepad_state state;
        int from, to;
    } cases[] = {
        {pressing({btn_up}), 0, 3},          {pressing({btn_down}), 3, 0},
        {pressing({btn_down}), 1, 2},        {stick(axis_y, -1000), 0, 3},
        {stick(axis_y, 1000), 3, 0},         {pressing({btn_up, btn_down}), 0, 0},
        {stick(axis_y, -1000, false), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        set_stack({{0, c.from}});
        gamepad_buttons_menu(c.state);
        EXPECT_EQ(open_stack(), (stack{{0, c.to}}));
    }
}

// Only the tick in which the stick leaves the centre moves the selection.
TEST_F(MenuRuntime, AHeldStickMovesOnce) {
    // Full deflection on axis_y moves down one item, from 0 to 1, and the call returns true
    // because the selection changed.
    gamepad_state state = stick(axis_y, 1000);
    EXPECT_TRUE(gamepad_buttons_menu(state));
    state.axes[axis_y].changed = false;
    for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(gamepad_buttons_menu(state));
    EXPECT_EQ(open_stack(), (stack{{0, 1}}));
}

TEST_F(MenuRuntime, CircleAndCrossInOneTickRunOnlyTheItem) {
    // Item 0 is the SUN_DISP switch: circle runs it, and the cross in the same tick is ignored, so
    // the menu stays open on the same item.
    gamepad_buttons_menu(pressing({btn_cir, btn_crs}));
    EXPECT_TRUE(is_switch_on(SWITCH_SUN_DISP));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_MENU);
    EXPECT_EQ(open_stack(), (stack{{0, 0}}));
}

// Down selects item 1, the VIEW child, and circle pushes VIEW at item 0. The first cross pops
// VIEW; the second, at the root, empties the stack and returns to the normal sub-mode. Re-entering
// starts at item 0 again rather than at the item 1 left behind.
TEST_F(MenuRuntime, CrossInTheRootLeavesAndTheNextEntrySelectsItemZero) {
    gamepad_buttons_menu(pressing({btn_down}));
    gamepad_buttons_menu(pressing({btn_cir}));  // into VIEW
    EXPECT_EQ(open_stack(), (stack{{0, 1}, {1, 0}}));
    gamepad_buttons_menu(pressing({btn_crs}));
    EXPECT_EQ(open_stack(), (stack{{0, 1}}));
    gamepad_buttons_menu(pressing({btn_crs}));
    EXPECT_TRUE(open_stack().empty());
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
    enter_submode(SUBMODE_MENU);
    EXPECT_EQ(open_stack(), (stack{{0, 0}}));
}

// A child opens with its current option preselected and fades in.
TEST_F(MenuRuntime, AChildMenuItemPushesItsMenuAtTheCurrentOption) {
    // ZOOM at 2 selects VIEW's second option, so VIEW opens at item 1. Fade level and rate are
    // forced to 1 and 0 first, so the check shows that opening the child resets the level to 0 and
    // sets a positive rate.
    mode_array[ZOOM] = 2;
    set_stack({{0, 1}});
    exec_float_command(COMMAND_SET_MENU_FADE, 1);
    menu_fade_rate = 0;
    run_selected_menu_item();
    EXPECT_EQ(open_stack(), (stack{{0, 1}, {1, 1}}));
    EXPECT_EQ(menu_fade_level, 0.0f);
    EXPECT_GT(menu_fade_rate, 0.0f);
}

TEST_F(MenuRuntime, TheCascadeTurnsWithTheRightStickAndR3BringsItHome) {
    // With a timer interval of 5 and full deflection 1000, one tick turns the cascade by 0.5 ×
    // 1000/1001 × 5/15, about 0.1665 degrees. A negative turn from 0 wraps to 360 minus that step
    // and stays below 360.
    global_settings.joystick.timer_interval = 5;
    const float step = 0.5f * 1000.0f / 1001.0f * 5.0f / 15.0f;
    gamepad_buttons_menu(stick(axis_z, 1000, false));
    EXPECT_FLOAT_EQ(menu_azimuth, step);
    exec_float_command(COMMAND_SET_MENU_AZIMUTH, 0);
    gamepad_buttons_menu(stick(axis_z, -1000, false));
    EXPECT_FLOAT_EQ(menu_azimuth, 360 - step);
    EXPECT_LT(menu_azimuth, 360.0f);
    // A thousand ticks of full right-stick elevation would exceed 90 many times over, so the
    // elevation must be clamped at 90.
    for (int tick = 0; tick < 1000; ++tick) gamepad_buttons_menu(stick(axis_rz, 1000, false));
    EXPECT_EQ(menu_elevation, 90.0f);
    // R3 brings both azimuth and elevation back to 0.
    gamepad_buttons_menu(pressing({btn_r3}));
    EXPECT_EQ(menu_azimuth, 0.0f);
    EXPECT_EQ(menu_elevation, 0.0f);
}

// The menu file's set, then the command-definition files' set, then the item's own commands.
TEST_F(MenuRuntime, AnItemCommandLooksInTheMenuSetsFirst) {
    // Item 2 of ROOT is SET_A, given SUN_GLARE as its own command. Run 0 finds the menu-file set
    // and toggles SUN_DISP. Once that set is cleared, run 1 falls back to the definitions set and
    // toggles SUN_NAME. Once the slot is cleared too, run 2 uses the item's own command. In each
    // run, only the expected switch may be on.
    menu_list[0].items[2].commands = {toggle("SUN_GLARE")};
    kvl_command_set from_menu_file, from_definitions;
    from_menu_file.commands = {toggle("SUN_DISP")};
    from_definitions.commands = {toggle("SUN_NAME")};
    menu_command_sets["SET_A"] = from_menu_file;
    store_command_set(PROGRAM_SLOT, "SET_A", from_definitions);
    const int expected[] = {SWITCH_SUN_DISP, SWITCH_SUN_NAME, SWITCH_SUN_GLARE};
    for (int runs = 0; runs < 3; ++runs) {
        clear_all_switches();
        set_stack({{0, 2}});
        run_selected_menu_item();
        for (int s : expected)
            EXPECT_EQ(is_switch_on(s), s == expected[runs]) << "run " << runs << " switch " << s;
        if (runs == 0) menu_command_sets.clear();
        if (runs == 1) clear_command_set_slot(PROGRAM_SLOT);
    }
}

// Menu back writes itself first, before what leaving the sub-mode with the last entry writes.
TEST_F(MenuRuntime, MenuBackIsRecordedBeforeTheSubModeItLeaves) {
    // As controller, every command is recorded; take_records drains the earlier records first. The
    // first back pops VIEW and keeps the sub-mode; the second leaves it. Both back records must
    // come before at least one further record for the sub-mode change.
    const scoped_machine_role controller(machine_role::controller);
    set_stack({{0, 1}, {1, 0}});
    take_records();
    exec_command_no_param(COMMAND_MENU_BACK);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_MENU);
    exec_command_no_param(COMMAND_MENU_BACK);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
    const std::vector<int> records = record_ids(take_records());
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0], COMMAND_MENU_BACK);
    EXPECT_EQ(records[1], COMMAND_MENU_BACK);
}

// Item n of the media list is shown; an index outside the list does nothing, and a picture that
// cannot be read is named with its item and leaves the menus shown. (A movie item would leave the
// player's fading flag set for the tests after it.)
TEST_F(MenuRuntime, OpenMediaItemShowsAnItemOfTheList) {
    // Index -1 and index 2 lie outside the two-entry list and do nothing. Index 0 names the
    // relative file ring.png, which cannot be read, so it prints the message and leaves the menu
    // shown. Index 1 uses the fixture's full path and opens the image sub-mode.
    const std::string picture = KVL_FIXTURES_DIR "/display/media/ring.png";
    media_list = {{MEDIA_POPUP_IMAGE, "ring", "ring.png", {}}, {MEDIA_IMAGE, "picture", picture, {}}};
    stderr_pipe err;
    for (const int index : {-1, 2, 0}) exec_int_command(COMMAND_OPEN_MEDIA_ITEM, index);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_MENU);
    // Waits up to ten seconds for the exact line on standard error and prints what was captured if
    // it never appears.
    EXPECT_TRUE(
        err.wait_for("Media list item 0 (\"ring\"): the picture \"ring.png\" cannot be read (No such file "
                     "or directory); the view stays as it was\n",
                     std::chrono::seconds(10)))
        << err.text();
    exec_int_command(COMMAND_OPEN_MEDIA_ITEM, 1);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_IMAGE);
    EXPECT_EQ(overlay_media.image.path, picture);
    EXPECT_EQ(overlay_media.type, MEDIA_IMAGE);
    // TearDown does not reset media_list, so the test empties it itself.
    media_list.clear();
}

TEST_F(MenuRuntime, MediaStepsWrapBothWays) {
    set_stack({{4, 0}});
    // MEDIA lists three images, so positions wrap modulo 3: 2 + 1 gives 0, 0 − 1 gives 2, 1 + 5 =
    // 6 gives 0, and 1 − 5 = −4 gives 2.
    const struct { int from, n, to; } cases[] = {{2, 1, 0}, {0, -1, 2}, {0, 1, 1}, {1, 5, 0}, {1, -5, 2}};
    for (const auto& c : cases) {
        menu_list[4].media_pos = c.from;
        menu_step_media(c.n);
        EXPECT_EQ(menu_list[4].media_pos, c.to) << c.from << " + " << c.n;
    }
    menu_seek_media(7);
    EXPECT_EQ(menu_list[4].media_pos, 1);
    menu_seek_media(5);
    EXPECT_EQ(menu_list[4].media_pos, 1) << "an index the menu does not list";
    // The test expects position 2, where media index 9 stands, the number that this item's key
    // ends with.
    set_stack({{4, 1}});
    run_selected_menu_item();
    EXPECT_EQ(menu_list[4].media_pos, 2) << "the image item run from the menu";
    set_stack({{4, 0}});
    // ROOT has no media indices, so stepping leaves its position at 0.
    set_stack({{0, 0}});
    menu_list[0].media_pos = 0;
    menu_step_media(1);
    EXPECT_EQ(menu_list[0].media_pos, 0) << "a menu without images";
}

TEST_F(MenuRuntime, OpenByKeyFindsThePathAndEndsOnCycles) {
    // With ZOOM at 2 the path to DEEP is ROOT item 1, then VIEW item 2, then DEEP at item 0; each
    // entry records the item that leads onward. LOOP is reached through ROOT item 3. An unknown
    // key runs through LOOP's self-reference and its link back to ROOT without hanging, closes the
    // menus and returns to the normal sub-mode.
    mode_array[ZOOM] = 2;
    open_menu_by_key("DEEP");
    EXPECT_EQ(open_stack(), (stack{{0, 1}, {1, 2}, {2, 0}}));
    open_menu_by_key("LOOP");
    EXPECT_EQ(open_stack(), (stack{{0, 3}, {3, 0}}));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_MENU);
    open_menu_by_key("NOWHERE");  // through LOOP's cycle, and out
    EXPECT_TRUE(open_stack().empty());
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
}

// The new program's menus stand elsewhere: the menu of the same key is found again, as a program
// change does around its load.
TEST_F(MenuRuntime, AProgramChangeReopensTheMenuOfTheSameKey) {
    // Remembers the open menu's key, swaps in the new list and reopens by that key. In the first
    // list DEEP sits at index 1, reached from OTHER's item 0. The second list has no DEEP, so the
    // menus close.
    const auto change_to = [](const std::vector<menu2>& next) {
        const std::string open = current_menu_key();
        menu_list = next;
        open_menu_by_key(open);
    };
    set_stack({{0, 1}, {1, 2}, {2, 0}});
    change_to({menu("OTHER", {make_menu_item(CHILD_MENU, "DEEP", 1)}),
               menu("DEEP", {make_menu_item(ITEM_COMMAND, "X")})});
    EXPECT_EQ(open_stack(), (stack{{0, 0}, {1, 0}}));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_MENU);

    change_to({menu("ELSE", {make_menu_item(ITEM_COMMAND, "X")})});
    EXPECT_TRUE(open_stack().empty());
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
}

// The expected records, in order: down selects an item, the two stick axes set azimuth and
// elevation, the media step sends an open-media-item command, circle on VIEW sends both the child
// opening and the fade, and cross sends menu back.
TEST_F(MenuRuntime, AControllerSendsEveryMenuChange) {
    const scoped_machine_role controller(machine_role::controller);
    take_records();
    set_stack({{4, 0}});
    gamepad_buttons_menu(pressing({btn_down}));
    gamepad_buttons_menu(stick(axis_z, 1000, false));
    gamepad_buttons_menu(stick(axis_rz, 1000, false));
    menu_step_media(1);
    set_stack({{0, 1}});
    gamepad_buttons_menu(pressing({btn_cir}));
    gamepad_buttons_menu(pressing({btn_crs}));
    EXPECT_EQ(record_ids(take_records()),
              (std::vector<int>{COMMAND_SELECT_MENU_ITEM, COMMAND_SET_MENU_AZIMUTH,
                                COMMAND_SET_MENU_ELEVATION, COMMAND_OPEN_MEDIA_ITEM, COMMAND_OPEN_CHILD_MENU,
                                COMMAND_SET_MENU_FADE, COMMAND_MENU_BACK}));
}

// Commands from a peer or out of order name positions that do not exist.
TEST_F(MenuRuntime, HostileMenuCommandsChangeNothing) {
    set_stack({{0, 2}});
    // ROOT has four items, so 4 is one past the end; −1 and 70000 lie further out.
    for (int position : {-1, 4, 70000}) exec_int_command(COMMAND_SELECT_MENU_ITEM, position);
    EXPECT_EQ(open_stack(), (stack{{0, 2}}));
    set_stack({{0, 0}});
    exec_command_no_param(COMMAND_OPEN_CHILD_MENU);  // on a switch item
    EXPECT_EQ(open_stack(), (stack{{0, 0}}));
    // Menu 99 does not exist, so opening, selecting and running all do nothing and the current key
    // is empty.
    set_stack({{99, 0}});
    exec_command_no_param(COMMAND_OPEN_CHILD_MENU);
    exec_int_command(COMMAND_SELECT_MENU_ITEM, 0);
    run_selected_menu_item();
    EXPECT_EQ(current_menu_key(), "");
    // With an empty stack, back, select and both buttons do nothing, and the sub-mode stays the
    // menu.
    menu_stack.clear();
    exec_command_no_param(COMMAND_MENU_BACK);
    exec_int_command(COMMAND_SELECT_MENU_ITEM, 0);
    EXPECT_FALSE(gamepad_buttons_menu(pressing({btn_up})));
    gamepad_buttons_menu(pressing({btn_cir}));
    EXPECT_TRUE(open_stack().empty());
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_MENU) << "113 on an empty stack leaves nothing";
}

TEST_F(MenuRuntime, AnEmptyTopMenuIsNotNavigated) {
    // EMPTY has no items: down reports no change and circle leaves the stack as it was.
    set_stack({{5, 0}});
    EXPECT_FALSE(gamepad_buttons_menu(pressing({btn_down})));
    gamepad_buttons_menu(pressing({btn_cir}));
    EXPECT_EQ(open_stack(), (stack{{5, 0}}));
}

// What a display machine receives names menus of its own menu list: the path ends at the first entry
// that does not.
TEST_F(MenuRuntime, AStackFromAnArchiveEndsAtAnEntryThatDoesNotExist) {
    // A valid path is kept whole. VIEW has three items, so {1, 9} and everything after it are
    // dropped. Menu 999 and menu −1 are cut off in the same way; −1 as the first entry leaves
    // nothing. The empty menu is accepted only at item 0.
    const struct {
        std::vector<menu_state> received;
        stack kept;
    } cases[] = {
        {{{0, 1}, {1, 2}, {2, 0}}, {{0, 1}, {1, 2}, {2, 0}}},
        {{{0, 1}, {1, 9}, {2, 0}}, {{0, 1}}},
        {{{0, 1}, {999, 0}}, {{0, 1}}},
        {{{-1, 0}, {0, 0}}, {}},
        {{{5, 0}}, {{5, 0}}},  // an empty menu, open at item 0
        {{{5, 1}}, {}},
    };
    for (const auto& c : cases) {
        menu_stack_from_buffer(c.received);
        EXPECT_EQ(open_stack(), c.kept);
    }
}

}  // namespace
