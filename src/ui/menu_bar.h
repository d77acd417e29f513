#pragma once
// The stand-alone window's menu bar: built from the fixed layout (ui/menu_bar_table.h) and the
// run-time lists (landing sites, spacecraft, languages, the flagged command sets and sequences of
// both slots), with every text looked up in the UI string table. The bar and its maps are rebuilt
// whole (after a language or program change, or a loaded command file) under the bar's own lock,
// from any thread; the main thread draws it (platform/window_ui.h).
#include <map>
#include <string>

#include "platform/menu_bar.h"
#include "platform/window.h"

// Id bases of the run-time items and how many of each the id room holds.
inline constexpr int LANGUAGE_ID_BASE = 1000;
inline constexpr int LANDING_SITE_ID_BASE = 11110;
inline constexpr int LANDING_SITE_ID_ROOM = 890;
inline constexpr int SPACECRAFT_TARGET_ID_BASE = 12700;
inline constexpr int SPACECRAFT_VIEW_TARGET_ID_BASE = 13700;
inline constexpr int SPACECRAFT_TARGET_ID_ROOM = 100;
inline constexpr int SPACECRAFT_SELECT_ID_BASE = 15603;
inline constexpr int SPACECRAFT_SELECT_ID_ROOM = 97;
inline constexpr int PRESET_ID_BASE = 14100;
inline constexpr int PRESET_ID_ROOM = 800;
inline constexpr int COMMAND_SETS_ID_BASE = 18000;
inline constexpr int COMMAND_SETS_ID_ROOM = 1000;

// Fixed ids that act through the dialogs and the shell.
enum menu_bar_fixed_id {
    MENU_ID_SAVE_IMAGE = 11000,
    MENU_ID_SAVE_IMAGE_AT_SIZE = 11001,
    MENU_ID_LOAD_COMMANDS = 11002,
    MENU_ID_SAVE_STATE = 11003,
    MENU_ID_EXIT = 11004,
    MENU_ID_LANDING_TAKEOFF = 11100,
    MENU_ID_LANDING_INIT = 11101,
    MENU_ID_TIME_SETTING = 17023,
    MENU_ID_ABOUT = 19200,
    MENU_ID_DOME_MASTER = 19005,
    MENU_ID_EQUIRECTANGULAR = 19006,
};

// The bar's handles and run-time id maps; a copy, taken under the bar's lock.
struct menu_bar_handles {
    menu_handle bar = no_menu;
    menu_handle landing_menu = no_menu;
    menu_handle time_popup = no_menu;
    menu_handle scale_popup = no_menu;
    std::map<int, std::string> preset_command_set_ids;
    std::map<int, std::string> preset_sequence_ids;
    std::map<int, std::string> menu_bar_command_set_ids;
    std::map<int, std::string> menu_bar_sequence_ids;
};
menu_bar_handles current_menu_bar();

// The items of one entry of the layout as a new menu (the run-time entries filled from their lists).
menu_handle build_menu_bar_entry(int entry);
// A new menu of the flagged command sets and sequences (MENU_FLAG_MENU_BAR or MENU_FLAG_PRESET) of
// both slots, program slot first, from the id base; the names go into the two maps.
menu_handle build_command_set_menu(int id_base, int id_room, int flag, std::map<int, std::string>& set_ids,
                                   std::map<int, std::string>& sequence_ids);

// The pop-up menus of the window buttons (the rows of the Time and Scale menus), at a point of the
// window's drawing area; the chosen item reaches on_menu_command like a bar item.
void open_time_popup_menu(window_handle window, int x, int y);
void open_scale_popup_menu(window_handle window, int x, int y);

// Before a menu opens: frame-buffer items greyed without frame buffers, and the check marks of the
// switches, options, targets, view targets, selected spacecraft and the current language, each item
// found by id in the menu or its sub-menus.
void on_init_menu_popup(menu_handle menu);

void build_menu_bar();
void show_menu_bar(window_handle window, bool shown);
// The height of the menu bar's strip at the top of the window while it is shown, else 0.
int menu_bar_height();
void destroy_menus();
// The menu bar's landing-position item named after the site.
void update_landing_menu_item(const std::string& label);
