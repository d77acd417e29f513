/*
 * Tests how the key handler turns presses into command-set runs and fixed actions. It covers the
 * plain, Shift and Ctrl key maps, Shift holding back the at-exit commands, the fixed keys, and the
 * Esc chain that ends in a quit question. The Keys fixture resets held keys, the Shift flag and
 * the at-exit flag both before and after each test, and loads the keys.kvd definitions into the
 * program slot that the maps' set names refer to. press drives the handler the way the window
 * procedure would, and its result is the handler's own: 0 when the key was handled, 1 when it was
 * not. The quit tests route the platform's message box through ask, which records its arguments in
 * the shared seen and returns the shared answer.
 */
#include "script/mode_check.h"
#include "ui/key_bindings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/seam.h"
#include "display/frame_output.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "scene/frame_recording.h"
#include "scene/navigation.h"
#include "scene/scale_commands.h"
#include "script/command_def_file.h"
#include "script/command_handlers.h"
#include "script/command_set_tables.h"
#include "script/object_table.h"
#include "script/platform_calls.h"
#include "script/sequences.h"
#include "script/switches.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/scratch_directory.h"
#include "support/ui_language.h"

namespace {

// Letter keys are their upper-case character codes, as virtual-key codes are.
constexpr int vk_s = 'S';
constexpr int vk_t = 'T';
// These constants take the function keys and the numpad digits to be consecutive codes counted
// from F1 and numpad 0, so F20 is vk_f1 + 19.
constexpr int vk_f2 = vk_f1 + 1;
constexpr int vk_f3 = vk_f1 + 2;
constexpr int vk_f20 = vk_f1 + 19;
constexpr int vk_numpad5 = vk_numpad0 + 5;

class Keys : public command_engine_test {
  protected:
    // The keys are released and the flags reset before the definitions load, so no modifier left
    // down by an earlier test picks the wrong map.
    void SetUp() override {
        command_engine_test::SetUp();
        release_all_keys();
        shift_held = false;
        run_sequence_at_exit = true;
        // An ASSERT here aborts the test before its body runs, so no case ever runs against empty
        // maps.
        ASSERT_TRUE(read_command_def_file(std::string(KVL_FIXTURES_DIR) + "/ui/keys.kvd", PROGRAM_SLOT));
    }
    void TearDown() override {
        release_all_keys();
        shift_held = false;
        run_sequence_at_exit = true;
        // The loaded sets are removed so that later test suites do not find the key bindings in
        // the program slot.
        clear_command_set_slot(PROGRAM_SLOT);
        command_engine_test::TearDown();
    }
    // The key pressed with the modifiers given, as the window procedure passes it on.
    static int press(int key, bool shift, bool ctrl) {
        // Shift goes through the handler itself, so shift_held and the at-exit flag change as they
        // would in real use. Ctrl is only marked down in the key state, which is where the handler
        // reads it.
        if (shift) on_key_down(nullptr, vk_shift);
        set_key_down(vk_lcontrol, ctrl);
        const int result = on_key_down(nullptr, key);
        // The modifiers are released in reverse order, so each case in a table starts with no
        // modifier down.
        set_key_down(vk_lcontrol, false);
        if (shift) on_key_up(nullptr, vk_shift);
        return result;
    }
};

// In the fixture file, the scale each case expects identifies the set that ran: 2, 3 and 4 for F2
// under the plain, Shift and Ctrl maps, and 20 for F20. A scale left at 100 means that no set ran.
TEST_F(Keys, AKeyRunsTheSetOfTheMapItsModifiersChoose) {
    const struct {
        int key;
        bool shift, ctrl;
        int result;
        double scale;
    } cases[] = {
        {vk_f2, false, false, 0, 2},
        {vk_f2, true, false, 0, 3},
        {vk_f2, true, true, 0, 3},  // Shift wins over Ctrl
        {vk_f2, false, true, 0, 4},
        {vk_f20, false, false, 0, 20},      // a code that is negative as a signed character
        {vk_f3, false, false, 1, 100},      // bound to a set no file defines
        {vk_numpad5, true, false, 1, 100},  // the Shift map has no numpad keys
    };
    for (const auto& c : cases) {
        // Resetting the scale before each press means a case that runs nothing is seen as 100, not
        // as the previous case's value.
        world.scale = 100;
        take_effects();
        EXPECT_EQ(press(c.key, c.shift, c.ctrl), c.result)
            << c.key << " shift " << c.shift << " ctrl " << c.ctrl;
        EXPECT_EQ(world.scale, c.scale) << c.key << " shift " << c.shift << " ctrl " << c.ctrl;
        // Only handled presses without Shift have their effects checked. Here the set's set_scale
        // is followed by exactly one redraw.
        if (c.result == 0 && !c.shift) {
            EXPECT_EQ(take_effects(), (std::vector<std::string>{"set_scale", "redraw"})) << "then a redraw";
        }
    }
}

TEST_F(Keys, TheMapsNameEveryBindableKey) {
    const struct {
        int key;
        key_map_kind map;
        const char* name;
    } cases[] = {
        {vk_back, KEY_MAP_PLAIN, "OnKey_BackSpace"},
        {vk_return, KEY_MAP_SHIFT, "OnKey_Shift_Enter"},
        {vk_divide, KEY_MAP_CTRL, "OnKey_Ctrl_Numpad_Divide"},
        {vk_numpad0 + 9, KEY_MAP_PLAIN, "OnKey_Numpad9"},
        {vk_f1 + 23, KEY_MAP_SHIFT, "OnKey_Shift_F24"},
        {vk_decimal, KEY_MAP_SHIFT, ""},
        {'A', KEY_MAP_PLAIN, ""},
    };
    // An empty name means the key is unbound in that map. For example, the numpad decimal has no
    // Shift binding, and a letter key has no binding in any map.
    for (const auto& c : cases) EXPECT_EQ(bound_command_set_name(c.key, c.map), c.name) << c.key;
    // KEY_MAP_PLAIN, KEY_MAP_SHIFT and KEY_MAP_CTRL are used directly as indices into counts, so
    // they must be 0, 1 and 2.
    int counts[3] = {};
    // Every code from 0 to 255 is tried, so a binding outside the named keys would change the
    // totals.
    for (int map : {KEY_MAP_PLAIN, KEY_MAP_SHIFT, KEY_MAP_CTRL})
        for (int key = 0; key < 256; ++key)
            counts[map] += !bound_command_set_name(key, key_map_kind(map)).empty();
    // The plain and Ctrl maps bind 46 keys each, and the Shift map binds 31, because it leaves out
    // keys such as the numpad ones.
    EXPECT_EQ(counts[KEY_MAP_PLAIN], 46);
    EXPECT_EQ(counts[KEY_MAP_SHIFT], 31);
    EXPECT_EQ(counts[KEY_MAP_CTRL], 46);
}

TEST_F(Keys, ShiftHoldsBackTheAtExitCommandsUntilItIsReleased) {
    // Pressing Shift alone counts as handled, sets shift_held and clears run_sequence_at_exit.
    // Releasing it restores both.
    EXPECT_EQ(on_key_down(nullptr, vk_shift), 0);
    EXPECT_TRUE(shift_held);
    EXPECT_FALSE(run_sequence_at_exit);
    EXPECT_EQ(on_key_up(nullptr, vk_f2), 1) << "only Shift is handled going up";
    EXPECT_EQ(on_key_up(nullptr, vk_shift), 0);
    EXPECT_FALSE(shift_held);
    EXPECT_TRUE(run_sequence_at_exit);
}

// Plain S and Ctrl+Shift+S are handled without writing state.kvd. Each Ctrl+S writes one file: the
// first writes state.kvd, and the second writes state_0.kvd because state.kvd already exists.
TEST_F(Keys, CtrlSSavesTheStateInTheCurrentDirectory) {
    const scratch_directory scratch("kvl_keys_save");
    EXPECT_EQ(press(vk_s, false, false), 0);
    EXPECT_EQ(press(vk_s, true, true), 0) << "the save dialog's key";
    EXPECT_FALSE(std::filesystem::exists("state.kvd"));
    EXPECT_EQ(press(vk_s, false, true), 0);
    EXPECT_TRUE(std::filesystem::exists("state.kvd"));
    EXPECT_EQ(press(vk_s, false, true), 0);
    EXPECT_TRUE(std::filesystem::exists("state_0.kvd"));
}

TEST_F(Keys, TStartsTheScaleChangeToTheTargetsViewingDistance) {
    // The global view scale is saved here and restored at the end, because this test overwrites
    // it.
    const double saved_scale = view_scale;
    clear_scene_objects();
    // The target is a star registered at the origin, so its viewing distance comes from
    // object_view_distance alone.
    mode_array[TARGET] = register_object(kvl_object(OBJECT_STAR, 0, 0, 0), "STAR");
    view_scale = 10;
    EXPECT_EQ(press(vk_t, false, false), 0);
    EXPECT_TRUE(scale_transition.scale_change_running);
    // The transition runs in log space: from log(10) for the current scale to the log of the
    // target's viewing distance.
    EXPECT_DOUBLE_EQ(scale_transition.log_scale_from, std::log(10.0));
    EXPECT_DOUBLE_EQ(scale_transition.log_scale_to, std::log(object_view_distance(get_mode(TARGET))));
    // The transition and the scene are reset, so no running scale change leaks into later tests.
    scale_transition = {};
    clear_scene_objects();
    view_scale = saved_scale;
}

// The fixed keys, each pressed alone: what it does and that it counts as handled.
TEST_F(Keys, FixedKeysActOrAtLeastCountAsHandled) {
    // The capture command's handler is replaced so that C records "capture" instead of capturing
    // the screen.
    set_no_param_handler(COMMAND_CAPTURE_SCREEN, [] { record_effect("capture"); });
    const struct {
        int key;
        bool shift, ctrl;
        int result;
        const char* effect;  // the first effect recorded, "" for none
    } cases[] = {
        {'C', false, false, 0, "capture"}, {'C', true, false, 0, ""},  // the cube-map capture's key
        {'C', false, true, 0, ""},                                     // the clipboard's key
        {'O', false, false, 0, ""},        {'S', false, false, 0, ""},
        {'B', false, false, 0, ""},  // the shortcut switch is off
        {'A', false, false, 1, ""},        {vk_numpad0 + 5, true, false, 1, ""},
    };
    for (const auto& c : cases) {
        take_effects();
        EXPECT_EQ(press(c.key, c.shift, c.ctrl), c.result) << char(c.key) << c.shift << c.ctrl;
        const std::vector<std::string> effects = take_effects();
        // A list that is empty or starts with a redraw counts as no effect, so keys that only
        // redraw still match an empty expected string.
        const std::string first = effects.empty() || effects[0] == "redraw" ? "" : effects[0];
        EXPECT_EQ(first, c.effect) << char(c.key) << c.shift << c.ctrl;
    }
    // B does nothing while the shortcut switch is off. Once the switch is on, the same press sets
    // the blackout sub-mode.
    EXPECT_EQ(get_mode(MODE_SUBMODE), 0);
    set_switch_bit(SWITCH_ENABLE_BLACKOUT_SHORTCUT, true);
    EXPECT_EQ(press('B', false, false), 0);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_BLACKOUT);
}

TEST_F(Keys, ETurnsLogoAndCreditsOnUnlessBothAreOn) {
    const struct {
        bool logo, credits, after;
    } cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
    for (const auto& c : cases) {
        set_switch_bit(SWITCH_QUVO_LOGO_DISP, c.logo);
        set_switch_bit(SWITCH_ON_SCREEN_CREDITS_DISP, c.credits);
        take_effects();
        EXPECT_EQ(press('E', false, false), 0);
        EXPECT_EQ(is_switch_on(SWITCH_QUVO_LOGO_DISP), c.after) << c.logo << c.credits;
        EXPECT_EQ(is_switch_on(SWITCH_ON_SCREEN_CREDITS_DISP), c.after) << c.logo << c.credits;
        EXPECT_EQ(take_effects(), std::vector<std::string>{"redraw"});
    }
}

TEST_F(Keys, FAndLToggleTheirSwitchesAndSendTheArrayFromAController) {
    // The role is controller only inside this scope, so F and L also record the switch array and a
    // frame for other machines.
    const scoped_machine_role controller(machine_role::controller);
    for (const auto& [key, id] :
         {std::pair{'F', SWITCH_FPS_DISP}, std::pair{'L', SWITCH_PLANET_CITY_LIGHT}}) {
        take_records();
        EXPECT_EQ(press(key, false, false), 0);
        EXPECT_TRUE(is_switch_on(id)) << key;
        // Each toggle records exactly two commands: the switch bits, then a frame.
        EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_SWITCH_BITS, COMMAND_FRAME}))
            << key;
        EXPECT_EQ(press(key, false, false), 0);
        EXPECT_FALSE(is_switch_on(id)) << key;
    }
}

// What the quit question's box was handed, and the answer it gives.
struct asked {
    std::string text, caption;
    message_box_words words;
    message_box_buttons buttons = message_box_buttons::ok;
    int default_button = -1;
};
// seen and answer are shared by ask and the tests, so each test resets seen before it presses Esc.
asked seen;
message_box_answer answer = message_box_answer::no;

// ask matches the platform's message-box call. It ignores the window and the icon, keeps
// everything else in seen and returns answer.
message_box_answer ask(window_handle, std::string_view text, std::string_view caption,
                       const message_box_words& words, message_box_buttons buttons, message_box_icon,
                       int default_button) {
    seen = {std::string(text), std::string(caption), words, buttons, default_button};
    return answer;
}

// Full screen is left first, then a frame output stopped; only then is the user asked whether to
// quit, and only Yes closes the window.
TEST_F(Keys, EscLeavesFullScreenThenStopsTheFrameOutputThenAsksWhetherToQuit) {
    seen = {};
    // The guard restores platform_calls when the test ends, so the real message box comes back for
    // later tests.
    const seam_guard<platform_services> guard(platform_calls);
    platform_calls.show_message_box = ask;
    // closes_posted empties the message queue and counts only the close messages in it.
    const auto closes_posted = [] {
        int closes = 0;
        message m;
        while (peek_message(m)) closes += m.kind == message_kind::close;
        return closes;
    };
    // This first call drops messages that earlier tests left in the queue, so the counts below
    // start at zero.
    closes_posted();
    set_ui_text("DLG_MB_EXIT_QUERY", "Quit Kovalu?");
    set_ui_text("DLG_MB_EXIT_TITLE", "Quit");

    // Even with Yes as the answer, the first Esc only leaves full screen. No question is shown.
    set_mode_if_valid(FULL_SCREEN, 1);
    answer = message_box_answer::yes;
    EXPECT_EQ(press(vk_escape, false, false), 0);
    EXPECT_EQ(get_mode(FULL_SCREEN), 0);
    EXPECT_TRUE(seen.text.empty()) << "no question while full screen was on";

    // With frame output running, Esc stops the output and again shows no question.
    start_frame_output(0, 10, {}, {});
    EXPECT_EQ(press(vk_escape, false, false), 0);
    EXPECT_FALSE(recording_active());
    EXPECT_TRUE(seen.text.empty()) << "no question while frames were recorded";

    answer = message_box_answer::no;
    EXPECT_EQ(press(vk_escape, false, false), 0);
    EXPECT_EQ(seen.text, "Quit Kovalu?") << "the question is the message";
    EXPECT_EQ(seen.caption, "Quit");
    EXPECT_EQ(seen.buttons, message_box_buttons::yes_no);
    // The default button is index 1, which is No.
    EXPECT_EQ(seen.default_button, 1) << "No is the default, so that Enter alone does not quit";
    // A No answer posts no close message. Only a Yes answer posts exactly one.
    EXPECT_EQ(closes_posted(), 0);

    answer = message_box_answer::yes;
    EXPECT_EQ(press(vk_escape, false, false), 0);
    EXPECT_EQ(closes_posted(), 1);
    clear_ui_strings();
}

// Every word of the quit box, its buttons' included, is the language's, as its string table gives it.
TEST_F(Keys, TheQuitQuestionIsAskedInTheWordsOfTheLanguage) {
    const struct {
        const char* language;
        asked expected;
    } cases[] = {
        {"en", {"Quit Kovalu?", "Quit", {"OK", "Cancel", "Yes", "No"}}},
        {"ja", {"Kovaluを終了しますか？", "終了", {"OK", "キャンセル", "はい", "いいえ"}}},
    };
    const seam_guard<platform_services> guard(platform_calls);
    platform_calls.show_message_box = ask;
    answer = message_box_answer::no;
    for (const auto& c : cases) {
        use_language(c.language);
        // Each language's own format builds the question from the program name, so its string
        // table decides both the wording and where the name appears.
        set_ui_text("DLG_MB_EXIT_QUERY",
                    format_ui_text(ui_text("DLG_MB_EXIT_QUERY_FMT"), {std::string_view("Kovalu")}));
        seen = {};
        EXPECT_EQ(press(vk_escape, false, false), 0);
        EXPECT_EQ(seen.text, c.expected.text) << c.language;
        EXPECT_EQ(seen.caption, c.expected.caption) << c.language;
        // The four button labels are compared as a whole, so a label left in another language
        // fails here.
        EXPECT_EQ(seen.words, c.expected.words) << c.language;
    }
    clear_ui_strings();
}

}  // namespace
