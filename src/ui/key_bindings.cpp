#include "ui/key_bindings.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/keycodes.h"
#include "script/command.h"
#include "script/command_set_tables.h"
#include "script/scale_commands.h"
#include "script/sequences.h"
#include "script/state_file.h"
#include "script/state_services.h"

std::atomic<bool> shift_held{false};

namespace {

constexpr int vk_s = vk_a + ('S' - 'A');
constexpr int vk_t = vk_a + ('T' - 'A');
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

// Keyed by the code as a signed 8-bit character, as the bindings have always stored it: F17 to F24
// become negative, and a pressed key is converted the same way.
using key_map = std::map<signed char, std::string>;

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
    if (state_effect_calls.request_redraw) state_effect_calls.request_redraw();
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
    for (const auto& command : set.commands)
        if (command) exec_guarded(*command);
    return true;
}

bool exec_key_binding(int virtual_key) {
    const key_map_kind map = shift_held                ? KEY_MAP_SHIFT
                             : key_is_down(vk_control) ? KEY_MAP_CTRL
                                                       : KEY_MAP_PLAIN;
    return run_bound_command_set(virtual_key, map);
}

int on_key_down(window_handle, int virtual_key) {
    if (exec_key_binding(virtual_key)) {
        redraw_request();
        return 0;
    }
    switch (virtual_key) {
    case vk_shift:
        shift_held = true;
        run_sequence_at_exit = false;
        redraw_request();
        return 0;
    case vk_s:
        // Ctrl+Shift+S belongs to the save dialog.
        if (key_is_down(vk_control) && !shift_held) quick_save_state();
        return 0;
    case vk_t:
        start_scale_transition();
        return 0;
    default:
        return 1;
    }
}

int on_key_up(window_handle, int virtual_key) {
    if (virtual_key != vk_shift) return 1;
    shift_held = false;
    run_sequence_at_exit = true;
    redraw_request();
    return 0;
}
