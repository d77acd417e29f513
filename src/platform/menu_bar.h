#pragma once
// Menus in place of the Win32 ones: a model of menus with command items, separators and sub-menus,
// addressed by handle and, for checks, greys and titles, by command id through nested sub-menus.
// Any thread may build or change menus (each call takes the model's lock); only the main thread
// draws them (platform/window_ui.h), from copies taken under the lock.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

using menu_handle = int;  // 0 is no menu
inline constexpr menu_handle no_menu = 0;

enum class menu_entry_kind { command, separator, submenu };

struct menu_entry {
    menu_entry_kind kind = menu_entry_kind::command;
    int id = 0;  // command items
    std::string text;
    bool checked = false;
    bool greyed = false;
    bool right_justified = false;  // a sub-menu drawn at the right end of the bar
    menu_handle child = no_menu;   // sub-menus
};

// Called on the main thread just before the menu opens as a sub-menu or pop-up, without the model's
// lock, so that its owner may check and grey items; a Win32 window gets WM_INITMENUPOPUP there.
using menu_opening_handler = void (*)(menu_handle menu);
menu_handle create_menu(menu_opening_handler on_opening = nullptr);
// Its sub-menus go with it; a window that shows it shows no bar afterwards.
void destroy_menu(menu_handle menu);
bool menu_exists(menu_handle menu);
// Insertion by position; a position past the end appends. Nothing for a menu that does not exist.
void insert_menu_command(menu_handle menu, int position, int id, std::string_view text);
void insert_menu_separator(menu_handle menu, int position);
void insert_submenu(menu_handle menu, int position, menu_handle child, std::string_view title,
                    bool right_justified = false);
int menu_item_count(menu_handle menu);
// The first item with the id in the menu or its sub-menus, depth first; false when there is none.
bool check_menu_item(menu_handle menu, int id, bool checked);
bool enable_menu_item(menu_handle menu, int id, bool enabled);
bool set_menu_item_text(menu_handle menu, int id, std::string_view text);
std::optional<menu_entry> find_menu_item(menu_handle menu, int id);
// A copy of the menu's items, in order; empty for a menu that does not exist.
std::vector<menu_entry> menu_entries(menu_handle menu);
// Every command id of the menu and its sub-menus, depth first in item order.
std::vector<int> menu_command_ids(menu_handle menu);

// The bar that a window shows in its strip above the client area; no_menu detaches it. Attaching or
// detaching changes the client area, so the window gets a size message.
void set_window_menu(window_handle window, menu_handle menu);
menu_handle window_menu(window_handle window);
// The height of the strip in pixels, fixed for the run (the UI font's size).
int menu_strip_height();

// The menu opened as a pop-up at the point (drawing-area coordinates) at the window's next UI frame.
void track_popup_menu(window_handle window, menu_handle menu, int x, int y);
