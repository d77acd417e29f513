#pragma once
// The open on-screen menus at work: the gamepad handler of the menu sub-mode, the item runner, the
// reopening of a menu by name after a program change, and the operations on the stack of open menus
// that the menu commands perform. Every change a user makes goes through a command, so that a
// controller's display machines replay it. The stack is changed and read under the scene lock; an
// index taken from it, from a command or from an archive is checked against menu_list where it is used.
#include <string>
#include <vector>

#include "display/onscreen_menus.h"
#include "ui/gamepad_state.h"

// The menu sub-mode's tick: CIR runs the selected item, CRS goes back, the stick or the arrows move
// the selection (with wrap), the right stick turns the cascade and R3 brings it home. True when it
// did something.
bool gamepad_buttons_menu(const gamepad_state& state);
// The item selected in the top menu, run by its kind; nothing when no valid item is selected.
void run_selected_menu_item();

// The key of the top menu; "" when none is open.
std::string current_menu_key();
// The stack set to the path from the root menu down to the menu named `key`, each level selecting
// the child item that leads on; when no menu has that name, the current sub-mode is left.
void open_menu_by_key(const std::string& key);
// Depth-first below `menu`, whose entry is the top of the stack; every menu is entered at most
// once, so menus linked in a cycle end. On failure the entry of `menu` has been popped.
bool find_menu_path(int menu, const std::string& key);

// The top menu's image position set to `media_index`; nothing when the menu does not list it.
void menu_seek_media(int media_index);
// The top menu's image position moved by n with wrap-around, and that item shown (COMMAND_OPEN_MEDIA_ITEM).
void menu_step_media(int n);

// The stack replaced by the entries of an open-menu-stack record of a state archive, in record order,
// up to the first entry that names no menu or no item of it (an empty menu is open at item 0).
void menu_stack_from_buffer(const std::vector<menu_state>& entries);
std::vector<menu_state> menu_stack_copy();

// What the sub-mode change and the menu commands do to the stack: the root menu opened with its
// first item (entering the menu sub-mode), the stack emptied (leaving it), the selection set (97),
// the selected child menu pushed with its current option (86), the depth and the pop of 113.
void start_menu_submode();
void clear_menu_state_stack();
void select_menu_item(int item);
void open_child_menu();
int menu_state_depth();
void pop_menu_state();
// COMMAND_MENU_BACK: the top entry popped, and the sub-mode left when it was the last; an empty
// stack has no entry to remove and nothing happens.
void menu_back();
// COMMAND_OPEN_MEDIA_ITEM: item `index` of the media list shown or played (a movie with the fade
// out); an index outside the list is ignored.
void open_media_item(int index);
