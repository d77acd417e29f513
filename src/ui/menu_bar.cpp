/*
 * Builds and owns the window's menu bar: twelve top-level entries, a landing menu kept apart so
 * its item can be retitled, and two pop-ups built from the Time and Scale rows. Fixed entries come
 * from the row table, and four entries are filled from data (landing sites and spacecraft). The
 * preset and command-set menus list the flagged command sets and sequences of the program and the
 * state file, with maps from item id back to name. The handles live in one record under a
 * recursive lock, and building takes the command-table, scene and bar locks in that order.
 */
#include "ui/menu_bar.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

#include "display/menu_keyword_tables.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/languages.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "script/command_set_tables.h"
#include "script/object_table.h"
#include "solar/spacecraft.h"
#include "ui/menu_bar_table.h"

namespace {

std::recursive_mutex& bar_lock() {
    // Allocated once and never deleted, so the mutex outlives static destruction. It is recursive
    // because build_menu_bar holds it while update_landing_menu_item locks it again.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

menu_bar_handles bar;  // under bar_lock()

void say_full(const char* what, int room) {
    std::fprintf(stderr, "Menu bar: only the first %d %s have menu items\n", room, what);
}

// At most `room` items from the base; one line on stderr for those left out.
void add_list_items(menu_handle menu, int id_base, int room, const std::vector<std::string>& texts,
                    const char* what) {
    const int count = int(texts.size());
    // Worked case: a room of 3 with five sites gives items 0 to 2 with ids base to base+2, and one
    // stderr line saying only the first 3 have items.
    for (int n = 0; n < count && n < room; ++n) insert_menu_command(menu, n, id_base + n, texts[size_t(n)]);
    if (count > room) say_full(what, room);
}

std::vector<std::string> landing_site_texts() {
    const std::lock_guard lock(scene_lock());
    std::vector<std::string> texts;
    for (int n = 0; n < location_count(); ++n) texts.push_back(ui_text(location_at(n).label_key));
    return texts;
}

std::vector<std::string> spacecraft_texts() {
    std::vector<std::string> texts;
    for (const std::string& key : spacecraft_keys()) texts.push_back(ui_text(key));
    return texts;
}

menu_handle build_runtime_entry(int entry) {
    const menu_handle menu = create_menu(on_init_menu_popup);
    switch (entry) {
    case ENTRY_LANDING_SITES:
        add_list_items(menu, LANDING_SITE_ID_BASE, LANDING_SITE_ID_ROOM, landing_site_texts(),
                       "landing sites");
        break;
    case ENTRY_TARGET_SPACECRAFT:
        add_list_items(menu, SPACECRAFT_TARGET_ID_BASE, SPACECRAFT_TARGET_ID_ROOM, spacecraft_texts(),
                       "spacecraft");
        break;
    case ENTRY_VIEW_TARGET_SPACECRAFT:
        // The view-target list shares the target list's room but has its own id base.
        add_list_items(menu, SPACECRAFT_VIEW_TARGET_ID_BASE, SPACECRAFT_TARGET_ID_ROOM, spacecraft_texts(),
                       "spacecraft");
        break;
    case ENTRY_SPACECRAFT_TRAJECTORY_SELECT:
        add_list_items(menu, SPACECRAFT_SELECT_ID_BASE, SPACECRAFT_SELECT_ID_ROOM, spacecraft_texts(),
                       "spacecraft");
        break;
    default:
        break;
    }
    return menu;
}

bool is_runtime_entry(int entry) {
    // These four are filled from data at build time and are kept in the bar even when they come
    // out empty.
    return entry == ENTRY_LANDING_SITES || entry == ENTRY_TARGET_SPACECRAFT ||
           entry == ENTRY_VIEW_TARGET_SPACECRAFT || entry == ENTRY_SPACECRAFT_TRAJECTORY_SELECT;
}

std::string entry_title(int entry) {
    const menu_bar_entry* e = menu_bar_table_entry(entry);
    // An entry missing from the table gets an empty title.
    return e ? ui_text(e->text_key) : std::string();
}

void insert_entry(menu_handle parent, int position, int entry) {
    insert_submenu(parent, position, build_menu_bar_entry(entry), entry_title(entry));
}

// Each name once, in the order of first definition, with the flag.
template <class Count, class Name, class Flag>
std::vector<std::string> flagged_names(int slot, int flag, Count count, Name name_at, Flag flag_of) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (int i = 0; i < count(slot); ++i) {
        const std::string name = name_at(slot, i);
        // Worked case: names A, B, A with only A flagged give [A]; the second A is skipped before
        // its flag is read.
        if (!seen.insert(name).second) continue;
        try {
            if (flag_of(slot, name) == flag) names.push_back(name);
        } catch (const std::exception&) {
            // Removed since the names were read.
        }
    }
    return names;
}

std::vector<std::string> flagged_sets(int slot, int flag) {
    return flagged_names(slot, flag, command_set_name_count, command_set_name_at,
                         [](int s, const std::string& n) { return command_set_in_slot(s, n).menu_flag; });
}

std::vector<std::string> flagged_sequences(int slot, int flag) {
    return flagged_names(slot, flag, sequence_name_count, sequence_name_at,
                         [](int s, const std::string& n) { return sequence_in_slot(s, n).menu_flag; });
}

struct named_items {
    menu_handle menu;
    int id_base;
    int room;
    int position = 0;
    bool full = false;

    // position carries on across calls, so a second list's ids continue where the first stopped.
    // Reaching room sets full and drops the rest of that list, and every later append then stops
    // at once.
    void append(const std::vector<std::string>& names, std::map<int, std::string>& ids) {
        for (const std::string& name : names) {
            if (position >= room) {
                full = true;
                return;
            }
            insert_menu_command(menu, position, id_base + position, ui_text(name));
            ids[id_base + position] = name;
            ++position;
        }
    }
};

void build_language_menu(menu_handle parent, int position) {
    const menu_handle menu = create_menu(on_init_menu_popup);
    // Item n carries id LANGUAGE_ID_BASE + n, so the language index is recovered by subtraction.
    for (int n = 0; n < language_count(); ++n)
        insert_menu_command(menu, n, LANGUAGE_ID_BASE + n, ui_text(language_name_key(n)));
    insert_submenu(parent, position, menu, ui_text("MENUB_LANGUAGE"), true);
}

// A target or view-target row whose object the data set lacks offers nothing: it stays out.
bool names_missing_object(int id) {
    for (const std::map<int, std::string>* rows : {&menu_bar_targets(), &menu_bar_view_targets()})
        if (const auto row = rows->find(id); row != rows->end()) return find_object_index(row->second) < 0;
    return false;
}

// The rows in order, leaving out what leads nowhere: rows of missing objects, sub-menus of the layout
// left empty by them, and the separators that would then stand first, last or twice.
menu_handle build_rows_menu(int entry) {
    const menu_handle menu = create_menu(on_init_menu_popup);
    const menu_bar_entry* e = menu_bar_table_entry(entry);
    if (!e) return menu;
    int position = 0;
    bool separator_due = false;
    const auto place = [&] {
        // A pending separator is placed only in front of a following item, and only if something
        // already stands above it; several pending separators collapse into one.
        if (separator_due && position > 0) insert_menu_separator(menu, position++);
        separator_due = false;
    };
    // Worked case: the rows [separator, A, separator, separator, command of a missing object,
    // separator] give just A. The leading separator has nothing above it, and the others have no
    // item after them.
    for (int i = 0; i < e->count; ++i) {
        const menu_bar_item& item = e->items[i];
        switch (item.kind) {
        case MB_SEPARATOR:
            separator_due = true;
            break;
        case MB_SUBMENU: {
            const menu_handle child = build_menu_bar_entry(item.value);
            // An empty fixed sub-menu is destroyed rather than shown; runtime sub-menus stay even
            // when empty.
            if (!is_runtime_entry(item.value) && menu_item_count(child) == 0) {
                destroy_menu(child);
                break;
            }
            place();
            insert_submenu(menu, position++, child, entry_title(item.value));
            break;
        }
        case MB_COMMAND:
            if (names_missing_object(item.value)) break;
            place();
            insert_menu_command(menu, position++, item.value, ui_text(item.text_key));
            break;
        }
    }
    return menu;
}

void destroy_bar_menus() {
    destroy_menu(bar.bar);
    destroy_menu(bar.time_popup);
    destroy_menu(bar.scale_popup);
    bar = {};
}

}  // namespace

menu_bar_handles current_menu_bar() {
    const std::lock_guard lock(bar_lock());
    // A copy is returned, so callers use the handles after the lock is released.
    return bar;
}

menu_handle build_menu_bar_entry(int entry) {
    return is_runtime_entry(entry) ? build_runtime_entry(entry) : build_rows_menu(entry);
}

menu_handle build_command_set_menu(int id_base, int id_room, int flag, std::map<int, std::string>& set_ids,
                                   std::map<int, std::string>& sequence_ids) {
    // Both maps are cleared first, so ids from an earlier build never linger.
    set_ids.clear();
    sequence_ids.clear();
    named_items items{create_menu(on_init_menu_popup), id_base, id_room};
    items.append(flagged_sets(PROGRAM_SLOT, flag), set_ids);
    items.append(flagged_sequences(PROGRAM_SLOT, flag), sequence_ids);
    const std::vector<std::string> state_sets = flagged_sets(STATE_FILE_SLOT, flag);
    const std::vector<std::string> state_sequences = flagged_sequences(STATE_FILE_SLOT, flag);
    if (!state_sets.empty() || !state_sequences.empty()) {
        // The separator takes a position, and so the id of that position stays unused.
        if (items.position > 0 && items.position < id_room)
            insert_menu_separator(items.menu, items.position++);
        // Worked case: with base 100 and room 4, two program sets take 100 and 101, the separator
        // takes position 102, a state set takes 103, and a second state set sets full.
        items.append(state_sets, set_ids);
        items.append(state_sequences, sequence_ids);
    }
    if (items.full) say_full("command sets and sequences", id_room);
    return items.menu;
}

// The scene lock before the bar's own: the landing-site change holds the scene lock when it retitles
// the landing item. The command tables, which the preset entries read, come before both.
void build_menu_bar() {
    const std::lock_guard tables(command_tables_lock());
    const std::lock_guard scene(scene_lock());
    const std::lock_guard lock(bar_lock());
    // The old menus go first, so a rebuild replaces the bar and both pop-ups.
    destroy_bar_menus();
    bar.bar = create_menu(on_init_menu_popup);
    insert_entry(bar.bar, 0, ENTRY_FILE);
    bar.landing_menu = build_menu_bar_entry(ENTRY_LANDING);
    insert_submenu(bar.bar, 1, bar.landing_menu, entry_title(ENTRY_LANDING));
    // Called once the landing menu is stored in bar, so the landing item gets the current site's
    // name.
    update_landing_menu_item(current_landing_site_label());
    insert_entry(bar.bar, 2, ENTRY_TARGET);
    insert_entry(bar.bar, 3, ENTRY_VIEW_TARGET);
    insert_submenu(bar.bar, 4,
                   build_command_set_menu(PRESET_ID_BASE, PRESET_ID_ROOM, MENU_FLAG_PRESET,
                                          bar.preset_command_set_ids, bar.preset_sequence_ids),
                   ui_text("MENUB_PRESET"));
    insert_entry(bar.bar, 5, ENTRY_SCALE);
    insert_entry(bar.bar, 6, ENTRY_VIEW);
    insert_entry(bar.bar, 7, ENTRY_TIME);
    insert_submenu(bar.bar, 8,
                   build_command_set_menu(COMMAND_SETS_ID_BASE, COMMAND_SETS_ID_ROOM, MENU_FLAG_MENU_BAR,
                                          bar.menu_bar_command_set_ids, bar.menu_bar_sequence_ids),
                   ui_text("MENUB_COMMAND_SETS"));
    insert_entry(bar.bar, 9, ENTRY_SETTING);
    insert_entry(bar.bar, 10, ENTRY_HELP);
    build_language_menu(bar.bar, 11);
    // The pop-ups are separate menus built from the same rows as the Time and Scale entries, not
    // shared with the bar.
    bar.time_popup = build_rows_menu(ENTRY_TIME);
    bar.scale_popup = build_rows_menu(ENTRY_SCALE);
}

void destroy_menus() {
    const std::lock_guard lock(bar_lock());
    destroy_bar_menus();
}

void show_menu_bar(window_handle window, bool shown) {
    const std::lock_guard lock(bar_lock());
    // Hiding sets no_menu on the window; the bar itself is kept for showing again.
    set_window_menu(window, shown ? bar.bar : no_menu);
}

// The strip is kept above the client area whenever a bar can be shown, so that the window is made
// tall enough for it before the bar exists.
int menu_bar_height() {
    // Network mode and full screen reserve no strip at all.
    if (global_settings.network.network_mode || get_mode(FULL_SCREEN) != 0) return 0;
    return menu_strip_height();
}

void update_landing_menu_item(const std::string& label) {
    // The text is formatted before the bar lock is taken; while no landing menu is built, the call
    // changes nothing.
    const std::string text = format_ui_text(ui_text("MENUB_LANDING_POS_NAME_FMT"), {label}, 511);
    const std::lock_guard lock(bar_lock());
    if (bar.landing_menu != no_menu) set_menu_item_text(bar.landing_menu, MENU_ID_LANDING_INIT, text);
}

void open_time_popup_menu(window_handle window, int x, int y) {
    // current_menu_bar releases the bar lock before the pop-up is tracked, so the lock is not held
    // while the menu is open.
    track_popup_menu(window, current_menu_bar().time_popup, x, y);
}

void open_scale_popup_menu(window_handle window, int x, int y) {
    track_popup_menu(window, current_menu_bar().scale_popup, x, y);
}
