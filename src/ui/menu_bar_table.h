#pragma once
// The menu bar's fixed layout: 58 entries, each a sub-menu's title key and its rows. A command row
// carries its menu id and text key; a sub-menu row the number of its child entry. Entries 3, 13, 23
// and 44 have no rows: the bar fills them from run-time lists.
#include <cstdint>

enum menu_bar_item_kind : uint8_t { MB_COMMAND = 0, MB_SEPARATOR = 1, MB_SUBMENU = 2 };

struct menu_bar_item {
    menu_bar_item_kind kind = MB_COMMAND;
    int value = 0;  // command id, child entry, or 0 for a separator
    const char* text_key = "";
};

struct menu_bar_entry {
    const char* text_key = "";
    const menu_bar_item* items = nullptr;
    int count = 0;
};

inline constexpr int MENU_BAR_ENTRY_COUNT = 58;
// Entries named by their role in the bar.
enum menu_bar_entry_number {
    ENTRY_FILE = 0,
    ENTRY_LANDING = 1,
    ENTRY_LANDING_SITES = 3,
    ENTRY_TARGET = 4,
    ENTRY_TARGET_SPACECRAFT = 13,
    ENTRY_VIEW_TARGET = 14,
    ENTRY_VIEW_TARGET_SPACECRAFT = 23,
    ENTRY_SCALE = 25,
    ENTRY_VIEW = 26,
    ENTRY_SPACECRAFT_TRAJECTORY_SELECT = 44,
    ENTRY_TIME = 54,
    ENTRY_SETTING = 55,
    ENTRY_HELP = 57,
};

// Null outside 0 .. 57.
const menu_bar_entry* menu_bar_table_entry(int number);
