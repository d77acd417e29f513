#pragma once
// The on-screen menus of the current program: the menus built from its menu files and the three
// generated ones, the stack of open menus, the root menu and the media list. Every item is resolved
// when it is built, so that running and drawing it need no lookup. All of it is read and replaced
// under the scene lock.
#include <string>
#include <vector>

#include "formats/key_value_groups.h"
#include "formats/line_problems.h"
#include "formats/media_file_info.h"
#include "formats/programs.h"
#include "script/command.h"

struct menu_item2 {
    int kind = 0;  // menu_item_kind
    // The first switch id, the mode, the media index or the child menu's position, by kind.
    int id = 0;
    int param = 0;  // the mode value or the object index, by kind
    // The UI-string key of the text, and at the same time the name the item refers to.
    std::string text_key;
    std::string group_key;   // TOGGLE_KEY only
    std::string member_key;  // TOGGLE_KEY only: the key whose membership shows as the check mark
    // Shared by the copies of the item.
    command_list commands;
};

struct menu2 {
    std::vector<menu_item2> items;
    std::string key;                 // the name, and the UI-string key of the title
    std::vector<int> media_indices;  // the image and pop-up image media items, in item order
    int media_pos = 0;
};

struct menu_state {
    int menu = 0;  // position in menu_list
    int item = 0;  // the selected item
};

extern std::vector<menu2> menu_list;
extern std::vector<menu_state> menu_stack;
extern int root_menu;
extern std::vector<media_file_info> media_list;

// The menus, menu command sets and media list replaced by those of `program`'s menu files, the
// generated menus last. The open-menu stack is left alone.
void build_onscreen_menus(const kvl_program& program, const std::string& lang_id);
// One menu per menu group of one file, in name order; the lines that make no item, and the items
// that name a command set, sequence or menu that is not there, are named in `problems` when given. A
// menu file that does not open or defines no menu gets a line.
void build_menus_from_groups(const key_value_groups& groups, const std::string& lang_id,
                             line_problems* problems = nullptr);
// MENU_PROGRAM, MENU_LANGUAGE and MENU_SELECT_LANDING_SITE.
void build_builtin_menus();
// Child-menu items naming no menu removed (and menus emptied so, to a fixed point); the others get
// their child's position; root_menu from the program's ROOT_MENU, case ignored.
void prune_child_menu_items(const kvl_program& program);
// The first ITEM_OPTION item whose mode holds its value; 0 when none does or `menu` is no menu.
int menu_current_option_index(int menu);

// On-screen menus.
void build_onscreen_menus(const std::string& lang_id);
// The media list of the program's menus; an index outside it gives an empty item.
int media_item_count();
media_file_info media_item_at(int index);
