#pragma once
// The fixed words of menu files and the menu bar: item keywords, built-in menu commands, switch and
// option keys, and the menu-bar id tables. Each table is built from literal rows on first use and
// only read afterwards; lookups are exact (byte for byte).
#include <map>
#include <string>
#include <string_view>

#include "formats/key_value_groups.h"
#include "formats/modes.h"

enum menu_item_kind : int {
    ITEM_COMMAND = 0,
    ITEM_SWITCH = 1,
    ITEM_OPTION = 2,
    TOGGLE_SELECTION = 3,
    TOGGLE_KEY = 4,
    START_SEQUENCE = 5,
    CHANGE_TARGET = 6,
    CHANGE_VIEW_TARGET = 7,
    CHANGE_LANDING_SITE = 8,
    OPEN_MEDIA_FILE = 9,
    CHILD_MENU = 10,
    NO_ITEM_KIND = 11
};

using string_table = std::map<std::string, std::string, std::less<>>;

const std::map<std::string, int, std::less<>>& menu_item_kinds();
// Built-in command key -> {script command name, parameter text}.
const std::map<std::string, key_value, std::less<>>& menu_builtin_commands();
// Switch key -> switch name.
const string_table& menu_switch_keys();
const std::map<std::string, mode_option, std::less<>>& menu_option_keys();

// Menu-bar item ids to a built-in command key, a switch id, a mode option, a target's object key
// and a view target's object key.
const std::map<int, std::string>& menu_bar_command_keys();
const std::map<int, int>& menu_bar_switches();
const std::map<int, mode_option>& menu_bar_options();
const std::map<int, std::string>& menu_bar_targets();
const std::map<int, std::string>& menu_bar_view_targets();

// NO_ITEM_KIND for a word that is no item keyword.
int menu_item_kind_of(std::string_view keyword);
// Null when the key has no row.
const std::string* find_menu_switch_key(std::string_view key);
const mode_option* find_menu_option_key(std::string_view key);

// menu_command_sets gets one set per built-in command key whose command converts; the caller
// empties the table first.
void build_builtin_command_sets();
