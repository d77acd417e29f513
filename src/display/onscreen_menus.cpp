/*
 * Builds the on-screen menu tables from the program's menu files and the built-in menus, and
 * answers queries about them. A rebuild clears the shared tables and reads each file into
 * key/value groups. It defines the file's command sets, turns each square group into a menu2, and
 * reports lines whose items are broken or name unknown sets, sequences or menus. It then appends
 * the program, language and landing-site menus and prunes child items until each names an existing
 * menu, setting each child's id to that menu's index. The global tables are changed and read under
 * scene_lock.
 */
#include "display/onscreen_menus.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "display/menu_items.h"
#include "display/menu_keyword_tables.h"
#include "formats/command_ids.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/line_problems.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/printable_text.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "scene/locations.h"
#include "script/command_set_tables.h"
#include "script/menu_command_sets.h"

std::vector<menu2> menu_list;
std::vector<menu_state> menu_stack;
// Index into menu_list of the menu named by the program's root_menu, or 0 when no menu matches.
int root_menu = 0;
std::vector<media_file_info> media_list;

namespace {

void read_menu_file(const std::string& path, const std::string& lang_id) {
    std::string why;
    const unique_file file(open_named_file(path, TEXT_FILE, why));
    if (!file) {
        report_file_problem(path, "cannot be opened (" + why + "): its menus are missing");
        return;
    }
    key_value_groups groups;
    bool headed = false;
    {
        key_data_file_scope report(path);
        read_key_value_groups(file.get(), groups);
        // Lines before the first header make the group "default", which is no menu a file means to give.
        headed = std::any_of(groups.square_groups.begin(), groups.square_groups.end(),
                             [](const auto& group) { return group.first != "default"; });
        // The one line for a file without menus says enough about its junk.
        if (!headed) report.records.dropped = 0;
    }
    if (!headed) {
        report_file_problem(path, "defines no menu (no [MENU_NAME] group)");
        // A file without menus still contributes its command sets, with no line problems reported.
        define_command_sets(groups);
        return;
    }
    line_problems problems(path);
    // Command sets are defined before the menus so that command items can refer to sets from the
    // same file, which dangling_reference finds in menu_command_sets.
    define_command_sets(groups, &problems);
    build_menus_from_groups(groups, lang_id, &problems);
    problems.finish();
}

menu_item2 option_item(const std::string& text_key, int mode, int value) {
    menu_item2 item;
    item.kind = ITEM_OPTION;
    // menu_item_checked and menu_current_option_index treat the item as on when mode id currently
    // has the value param.
    item.id = mode;
    item.param = value;
    item.text_key = text_key;
    item.commands.push_back(
        std::make_shared<kvl_command<mode_option>>(COMMAND_SET_MODE, mode_option{mode, value}));
    return item;
}

menu2 named_menu(const std::string& key) {
    menu2 menu;
    menu.key = key;
    return menu;
}

menu2 program_menu() {
    menu2 menu = named_menu("MENU_PROGRAM");
    for (int n = 0; n < program_count(); ++n)
        menu.items.push_back(option_item(program_menu_key(n), PROGRAM, n));
    return menu;
}

menu2 language_menu() {
    menu2 menu = named_menu("MENU_LANGUAGE");
    for (int n = 0; n < language_count(); ++n)
        menu.items.push_back(option_item(language_name_key(n), LANGUAGE, n));
    return menu;
}

menu2 landing_site_menu() {
    menu2 menu = named_menu("MENU_SELECT_LANDING_SITE");
    for (int n = 0; n < location_count(); ++n) {
        const std::string label = location_at(n).label_key;
        menu_item2 item;
        item.kind = ITEM_COMMAND;
        // A label that is a UI key is translated here; any other label is shown as it stands.
        item.text_key = is_ui_key(label) ? ui_text(label) : label;
        item.commands.push_back(
            std::make_shared<kvl_command<std::string>>(COMMAND_SET_LANDING_SITE, location_key_at(n)));
        menu.items.push_back(std::move(item));
    }
    return menu;
}

bool is_dangling_child(const menu_item2& item, const std::set<std::string, std::less<>>& names) {
    return item.kind == CHILD_MENU && !names.contains(item.text_key);
}

// One pass: dangling child items removed; true when a menu lost its last item and went with it.
bool remove_dangling_children() {
    std::set<std::string, std::less<>> names;
    for (const menu2& menu : menu_list) names.insert(menu.key);
    bool removed_menu = false;
    std::erase_if(menu_list, [&](menu2& menu) {
        // Menus that were already empty are kept. Only a menu emptied by this pass is removed, and
        // that removal can leave child items elsewhere dangling.
        if (menu.items.empty()) return false;
        std::erase_if(menu.items, [&](const menu_item2& item) { return is_dangling_child(item, names); });
        removed_menu |= menu.items.empty();
        return menu.items.empty();
    });
    return removed_menu;
}

constexpr const char* BUILT_IN_MENUS[] = {"MENU_PROGRAM", "MENU_LANGUAGE", "MENU_SELECT_LANDING_SITE"};

bool names_menu(const std::string& name, const key_value_groups& groups) {
    // A name counts if this file defines it, if it is built in, or if an earlier file's menu has
    // it. The built-in menus are added only after all files are read, hence the list.
    if (groups.square_groups.contains(name)) return true;
    for (const char* built_in : BUILT_IN_MENUS)
        if (name == built_in) return true;
    return std::any_of(menu_list.begin(), menu_list.end(), [&](const menu2& m) { return m.key == name; });
}

bool names_sequence(const std::string& name) {
    for (int slot : {STATE_FILE_SLOT, PROGRAM_SLOT})
        for (int i = 0; i < sequence_name_count(slot); ++i)
            if (sequence_name_at(slot, i) == name) return true;
    return false;
}

// What an item names that neither this file, the program's command files nor the built-in menus
// define: "" when it is there. Media items carry their own command.
std::string dangling_reference(const menu_item2& item, const key_value_groups& groups) {
    const std::string name = printable_text(item.text_key);
    switch (item.kind) {
    case ITEM_COMMAND:
        // Items that already carry commands, as media items do, need no command set.
        if (!item.commands.empty() || menu_command_sets.contains(item.text_key) ||
            lookup_command_set(item.text_key))
            return {};
        return "no command set is named \"" + name + "\" (in this file or the program's command files)";
    case START_SEQUENCE:
        if (names_sequence(item.text_key)) return {};
        return "no sequence is named \"" + name + "\" (in the program's command files)";
    case CHILD_MENU:
        if (names_menu(item.text_key, groups)) return {};
        return "no menu is named \"" + name + "\"";
    default:
        return {};
    }
}

}  // namespace

void build_onscreen_menus(const kvl_program& program, const std::string& lang_id) {
    // Command tables are locked before the scene. The functions called below take scene_lock again
    // on this thread, so that lock must allow nested locking.
    const std::lock_guard tables(command_tables_lock());
    const std::lock_guard scene(scene_lock());
    menu_list.clear();
    media_list.clear();
    // The table is emptied before build_builtin_command_sets, which expects the caller to do so.
    menu_command_sets.clear();
    build_builtin_command_sets();
    for (const std::string& path : program.menu_files) read_menu_file(path, lang_id);
    build_builtin_menus();
    prune_child_menu_items(program);
}

void build_onscreen_menus(const std::string& lang_id) {
    const std::lock_guard tables(command_tables_lock());
    const std::lock_guard scene(scene_lock());
    // Builds the menus of the program chosen by the current PROGRAM mode.
    build_onscreen_menus(get_program(get_mode(PROGRAM)), lang_id);
}

void build_menus_from_groups(const key_value_groups& groups, const std::string& lang_id,
                             line_problems* problems) {
    const std::lock_guard scene(scene_lock());
    // Every square group, the "default" one included, becomes a menu, in the groups' order.
    for (const auto& [name, lines] : groups.square_groups) {
        menu2 menu = named_menu(name);
        for (const key_value& line : lines) {
            std::string problem;
            std::optional<menu_item2> item = make_menu_item(line, lang_id, menu, &problem);
            // References are checked only when make_menu_item raised no problem, so each line
            // reports at most one problem.
            if (item && problem.empty()) problem = dangling_reference(*item, groups);
            if (!problem.empty() && problems)
                problems->add(line.line, printable_text(line.key + ": " + line.value) + ": " + problem +
                                             "; " +
                                             (!item                      ? "no item is made"
                                              : item->kind == CHILD_MENU ? "the item is left out"
                                                                         : "the item does nothing"));
            // Items with a problem are still kept; child items that name no menu are removed later
            // by prune_child_menu_items.
            if (item) menu.items.push_back(std::move(*item));
        }
        menu_list.push_back(std::move(menu));
    }
}

void build_builtin_menus() {
    const std::lock_guard scene(scene_lock());
    menu_list.push_back(program_menu());
    menu_list.push_back(language_menu());
    menu_list.push_back(landing_site_menu());
}

void prune_child_menu_items(const kvl_program& program) {
    const std::lock_guard scene(scene_lock());
    // Repeats until a pass removes no menu. If A's only item is child B and B's only item names a
    // missing menu, the first pass removes B and the second removes A.
    while (remove_dangling_children()) {
    }
    std::map<std::string, int, std::less<>> positions;
    // With duplicate keys the last menu wins.
    for (int n = 0; n < int(menu_list.size()); ++n) positions[menu_list[n].key] = n;
    for (menu2& menu : menu_list)
        for (menu_item2& item : menu.items)
            if (item.kind == CHILD_MENU) item.id = positions.at(item.text_key);
    root_menu = 0;
    const auto root = std::find_if(menu_list.begin(), menu_list.end(), [&](const menu2& menu) {
        // The root name matches without regard to case and the first match wins; with no match
        // root_menu stays 0.
        return equal_ignoring_case(menu.key, program.root_menu);
    });
    if (root != menu_list.end()) root_menu = int(root - menu_list.begin());
}

int menu_current_option_index(int menu) {
    const std::lock_guard scene(scene_lock());
    if (menu < 0 || menu >= int(menu_list.size())) return 0;
    const std::vector<menu_item2>& items = menu_list[menu].items;
    for (int n = 0; n < int(items.size()); ++n) {
        const menu_item2& item = items[n];
        if (item.kind == ITEM_OPTION && item.id >= 0 && item.id < MODE_COUNT &&
            get_mode(item.id) == item.param)
            return n;
    }
    // No matching option gives row 0, as does a menu index out of range.
    return 0;
}

int media_item_count() {
    const std::lock_guard scene(scene_lock());
    return int(media_list.size());
}

media_file_info media_item_at(int index) {
    const std::lock_guard scene(scene_lock());
    // An index out of range gives a default-constructed media_file_info.
    if (index < 0 || index >= int(media_list.size())) return {};
    return media_list[index];
}
