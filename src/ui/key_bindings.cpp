/*
 * Routes main-window key presses. A key is first looked up in one of three fixed maps from
 * virtual-key code to command-set name, and the set is run if some table defines it; only when
 * that fails does the switch of fixed keys act. Letters, Esc and Shift are never in the maps, so
 * they always reach the fixed keys. Shift's press and release keep shift_held and
 * run_sequence_at_exit in step, and a held Shift picks both the map and the Shift variants of the
 * fixed keys.
 */
#include "ui/key_bindings.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/capture.h"
#include "display/clipboard_copy.h"
#include "display/frame_output.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/ui_strings.h"
#include "platform/keycodes.h"
#include "scene/frame_recording.h"
#include "scene/scale_commands.h"
#include "scene/state_file.h"
#include "script/command.h"
#include "script/command_set_guard.h"
#include "script/command_set_tables.h"
#include "script/exec_calls.h"
#include "script/mode_commands.h"
#include "script/redraw.h"
#include "script/sequences.h"
#include "script/switch_commands.h"
#include "script/switches.h"
#include "ui/cursor_hiding.h"
#include "ui/dialogs.h"
#include "ui/input_platform.h"

namespace {

// Relies on the letter codes being consecutive from vk_a: vk_letter('C') is vk_a + 2.
constexpr int vk_letter(char c) {
    return vk_a + (c - 'A');
}
constexpr int vk_b = vk_letter('B');
constexpr int vk_c = vk_letter('C');
constexpr int vk_e = vk_letter('E');
constexpr int vk_f = vk_letter('F');
constexpr int vk_l = vk_letter('L');
constexpr int vk_o = vk_letter('O');
constexpr int vk_s = vk_letter('S');
constexpr int vk_t = vk_letter('T');
constexpr int FUNCTION_KEYS = 24;
constexpr int NUMPAD_DIGITS = 10;

struct bound_key {
    int code;
    std::string name;
    bool with_shift;  // the Shift map has no numpad keys
};

// Built by append: GCC 12 warns (-Wrestrict, a false positive) on a literal + std::to_string in Release.
std::string numbered_name(const char* prefix, int number) {
    std::string name(prefix);
    name.append(std::to_string(number));
    return name;
}

// Lists the keys in a fixed order: the seven editing keys, Numpad0 to Numpad9, the five numpad
// operators, then F1 to F24. For example, vk_f1 + 4 is named "F5".
std::vector<bound_key> bindable_keys() {
    std::vector<bound_key> keys = {{vk_back, "BackSpace", true}, {vk_return, "Enter", true},
                                   {vk_space, "Space", true},    {vk_end, "End", true},
                                   {vk_home, "Home", true},      {vk_insert, "Insert", true},
                                   {vk_delete, "Delete", true}};
    for (int i = 0; i < NUMPAD_DIGITS; ++i)
        keys.push_back({vk_numpad0 + i, numbered_name("Numpad", i), false});
    keys.insert(keys.end(), {{vk_multiply, "Numpad_Multiply", false},
                             {vk_add, "Numpad_Add", false},
                             {vk_subtract, "Numpad_Subtract", false},
                             {vk_decimal, "Numpad_Decimal", false},
                             {vk_divide, "Numpad_Divide", false}});
    for (int i = 0; i < FUNCTION_KEYS; ++i) keys.push_back({vk_f1 + i, numbered_name("F", i + 1), true});
    return keys;
}

// Keyed by the code as a signed 8-bit character, the form the bindings store: F17 to F24
// become negative, and a pressed key is converted the same way.
using key_map = std::map<signed char, std::string>;

// kind indexes prefixes directly, so the enum values 0, 1 and 2 must keep the order of that array.
// F1 becomes "OnKey_F1" in the plain map and "OnKey_Shift_F1" in the Shift map; Numpad3 is only in
// the plain and Ctrl maps.
key_map build_map(key_map_kind kind) {
    static const char* const prefixes[] = {"OnKey_", "OnKey_Shift_", "OnKey_Ctrl_"};
    key_map map;
    for (const bound_key& key : bindable_keys())
        if (kind != KEY_MAP_SHIFT || key.with_shift)
            map[static_cast<signed char>(key.code)] = prefixes[kind] + key.name;
    return map;
}

const key_map& binding_map(key_map_kind kind) {
    static const key_map maps[] = {build_map(KEY_MAP_PLAIN), build_map(KEY_MAP_SHIFT),
                                   build_map(KEY_MAP_CTRL)};
    return maps[kind];
}

void redraw_request() {
    request_redraw();
}

}  // namespace

std::string bound_command_set_name(int virtual_key, key_map_kind map) {
    const key_map& keys = binding_map(map);
    const auto found = keys.find(static_cast<signed char>(virtual_key));
    return found != keys.end() ? found->second : std::string();
}

bool run_bound_command_set(int virtual_key, key_map_kind map) {
    const std::string name = bound_command_set_name(virtual_key, map);
    if (name.empty()) return false;
    kvl_command_set set;
    try {
        set = find_command_set(name);
    } catch (const std::invalid_argument&) {
        return false;
    }
    run_guarded_set(name, set.commands, exec_guarded);
    return true;
}

bool exec_key_binding(int virtual_key) {
    // Shift is tested before Ctrl, so with both held the Shift map is the one looked up.
    const key_map_kind map = shift_held                ? KEY_MAP_SHIFT
                             : key_is_down(vk_control) ? KEY_MAP_CTRL
                                                       : KEY_MAP_PLAIN;
    return run_bound_command_set(virtual_key, map);
}

namespace {

void toggle_switch_by_key(int switch_id) {
    set_switch_and_send(switch_id, !is_switch_on(switch_id));
}

bool ctrl_held() {
    return key_is_down(vk_control);
}

// Full screen is left first, then a frame output stopped, and only then is the user asked.
void escape_key(window_handle window) {
    if (get_mode(FULL_SCREEN) != 0)
        exec_mode_option(FULL_SCREEN, 0);
    else if (recording_active())
        stop_frame_output();
    else
        exit_query(window);
}

void blackout_key() {
    if (is_switch_on(SWITCH_ENABLE_BLACKOUT_SHORTCUT) && get_mode(MODE_SUBMODE) != SUBMODE_BLACKOUT)
        exec_int_command(COMMAND_ENTER_SUBMODE, SUBMODE_BLACKOUT);
}

// Shift is tested before Ctrl: Ctrl+Shift+C captures the cube map.
void capture_key() {
    if (shift_held)
        run_cube_map_capture();
    else if (ctrl_held())
        copy_frame_to_clipboard();
    else
        exec_command_no_param(COMMAND_CAPTURE_SCREEN);
}

// Plain S does nothing but still counts as handled; Ctrl+S quick-saves, and Ctrl+Shift+S opens the
// save dialog.
void save_key() {
    if (!ctrl_held()) return;
    if (shift_held)
        save_state_dialog();
    else
        quick_save_state();
}

// The fixed keys; -1 for a key that is none of them, else whether a redraw follows.
int fixed_key(window_handle window, int virtual_key) {
    switch (virtual_key) {
    case vk_shift:
        // Set here and cleared in on_key_up; while it is set, it also picks the Shift map for the
        // next keys and the Shift variants of C and S.
        shift_held = true;
        run_sequence_at_exit = false;
        return 1;
    case vk_escape:
        escape_key(window);
        return 0;
    case vk_b:
        blackout_key();
        return 0;
    case vk_c:
        capture_key();
        return 0;
    case vk_e:
        toggle_logo_and_credits();
        return 1;
    case vk_f:
        toggle_switch_by_key(SWITCH_FPS_DISP);
        return 1;
    case vk_l:
        toggle_switch_by_key(SWITCH_PLANET_CITY_LIGHT);
        return 1;
    case vk_o:
        // Without Ctrl the O key is still reported handled, so the default window procedure never
        // sees it.
        if (ctrl_held()) load_commands_dialog();
        return 0;
    case vk_s:
        save_key();
        return 0;
    case vk_t:
        start_scale_transition();
        return 0;
    default:
        return -1;
    }
}

}  // namespace

void toggle_logo_and_credits() {
    // Worked case: logo on and credits off give on = true, so both end up on; only both on gives
    // off.
    const bool on = !(is_switch_on(SWITCH_QUVO_LOGO_DISP) && is_switch_on(SWITCH_ON_SCREEN_CREDITS_DISP));
    set_switch_and_send(SWITCH_QUVO_LOGO_DISP, on);
    set_switch_and_send(SWITCH_ON_SCREEN_CREDITS_DISP, on);
}

void exit_query(window_handle window) {
    // The cursor is restored before the modal question opens.
    restore_cursor(0);
    const std::string question = ui_text("DLG_MB_EXIT_QUERY");
    const std::string title = ui_text("DLG_MB_EXIT_TITLE");
    if (ask_yes_no(window, question, title) == message_box_answer::yes) post_close(window);
}

int on_key_down(window_handle window, int virtual_key) {
    // When a bound set ran, the key is handled and redrawn without fixed_key being consulted.
    if (exec_key_binding(virtual_key)) {
        redraw_request();
        return 0;
    }
    const int redraw = fixed_key(window, virtual_key);
    // A key that is neither bound nor fixed returns 1, which hands it to the default window
    // procedure.
    if (redraw < 0) return 1;
    if (redraw) redraw_request();
    return 0;
}

int on_key_up(window_handle, int virtual_key) {
    // Only Shift's release is handled; every other key-up goes to the default window procedure.
    if (virtual_key != vk_shift) return 1;
    shift_held = false;
    run_sequence_at_exit = true;
    redraw_request();
    return 0;
}
