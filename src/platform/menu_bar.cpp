/*
 * Holds every menu in one process-wide model guarded by a recursive mutex. Each menu handle maps
 * to a list of entries: commands, separators, or submenus that name another menu by handle. The
 * model also keeps opening handlers, each window's bar and each window's pending popup.
 * text_version counts text changes for readers that cache menu texts. Every function works under
 * the lock and returns copies. Changing a bar posts a size message to the window. A popup waits in
 * the model until take_pending_popup removes it.
 */
#include "platform/menu_bar.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/menu_bar_internal.h"
#include "platform/messages.h"

namespace {

struct menu_model {
    // Recursive because destroy_menu calls itself while holding the lock.
    std::recursive_mutex lock;
    std::map<menu_handle, std::vector<menu_entry>> menus;
    std::map<menu_handle, menu_opening_handler> opening;
    // Only grows, so a destroyed menu's handle is never handed out again.
    menu_handle next = 1;
    std::map<window_handle, menu_handle> window_bars;
    std::map<window_handle, pending_popup> popups;
    // Atomic so menu_text_version can read it without the lock.
    std::atomic<uint64_t> text_version{0};
};

menu_model& model() {
    // Never deleted, so the model is still usable by calls made while static objects are destroyed
    // at exit.
    static menu_model* m = new menu_model;
    return *m;
}

void insert_entry(menu_handle menu, int position, menu_entry entry) {
    std::lock_guard guard(model().lock);
    auto found = model().menus.find(menu);
    if (found == model().menus.end()) return;
    std::vector<menu_entry>& items = found->second;
    // A negative position, or one past the end, appends. With 3 items, 10 gives index 3 and 1
    // inserts before the second item.
    const size_t at = position < 0 ? items.size() : std::min(size_t(position), items.size());
    // Inserting an entry with text changes the set of texts, so the version moves.
    if (!entry.text.empty()) ++model().text_version;
    items.insert(items.begin() + std::ptrdiff_t(at), std::move(entry));
}

// Depth first through sub-menus; the lock is held by the caller.
menu_entry* find_entry(menu_handle menu, int id, int depth = 0) {
    auto found = model().menus.find(menu);
    // The depth limit ends the search on submenu cycles, such as a menu listed inside itself.
    if (found == model().menus.end() || depth > 64) return nullptr;
    for (menu_entry& entry : found->second) {
        // Only commands match. If an id repeats, the first entry in depth-first order wins.
        if (entry.kind == menu_entry_kind::command && entry.id == id) return &entry;
        if (entry.kind == menu_entry_kind::submenu)
            if (menu_entry* inner = find_entry(entry.child, id, depth + 1)) return inner;
    }
    return nullptr;
}

// Applies the change under the lock. False when no command with that id is reachable from the
// menu.
template <class Change>
bool change_entry(menu_handle menu, int id, Change change) {
    std::lock_guard guard(model().lock);
    menu_entry* entry = find_entry(menu, id);
    if (!entry) return false;
    change(*entry);
    return true;
}

// Same traversal and depth limit as find_entry. Ids come in menu order, duplicates kept.
void collect_ids(menu_handle menu, std::vector<int>& ids, int depth) {
    auto found = model().menus.find(menu);
    if (found == model().menus.end() || depth > 64) return;
    for (const menu_entry& entry : found->second) {
        if (entry.kind == menu_entry_kind::command) ids.push_back(entry.id);
        if (entry.kind == menu_entry_kind::submenu) collect_ids(entry.child, ids, depth + 1);
    }
}

// Does nothing for a window that is gone. Otherwise it posts a size message with the window's
// current size and maximized state.
void post_size_message(window_handle window) {
    if (!window_exists(window)) return;
    const window_rect r = get_window_rect(window);
    message m;
    m.window = window;
    m.kind = message_kind::size;
    m.wparam = is_window_maximized(window) ? size_maximized : size_restored;
    m.x = r.width();
    m.y = r.height();
    post_message(m);
}

}  // namespace

menu_handle create_menu(menu_opening_handler on_opening) {
    std::lock_guard guard(model().lock);
    const menu_handle handle = model().next++;
    // operator[] creates the empty entry list, and that is what makes the menu exist.
    model().menus[handle];
    if (on_opening) model().opening[handle] = on_opening;
    return handle;
}

menu_opening_handler menu_opening(menu_handle menu) {
    std::lock_guard guard(model().lock);
    auto found = model().opening.find(menu);
    return found == model().opening.end() ? nullptr : found->second;
}

void destroy_menu(menu_handle menu) {
    std::lock_guard guard(model().lock);
    auto found = model().menus.find(menu);
    if (found == model().menus.end()) return;
    // The entries are moved out and the menu erased before recursing. A submenu that leads back
    // here is then found absent, and the recursion stops.
    const std::vector<menu_entry> items = std::move(found->second);
    model().menus.erase(found);
    model().opening.erase(menu);
    for (const menu_entry& entry : items)
        if (entry.kind == menu_entry_kind::submenu) destroy_menu(entry.child);
    // Bars that showed this menu are reset to no_menu. Pending popups for it are dropped.
    for (auto& [window, bar] : model().window_bars)
        if (bar == menu) bar = no_menu;
    std::erase_if(model().popups, [menu](const auto& p) { return p.second.menu == menu; });
}

bool menu_exists(menu_handle menu) {
    std::lock_guard guard(model().lock);
    return model().menus.contains(menu);
}

void insert_menu_command(menu_handle menu, int position, int id, std::string_view text) {
    insert_entry(menu, position, {.kind = menu_entry_kind::command, .id = id, .text = std::string(text)});
}

void insert_menu_separator(menu_handle menu, int position) {
    menu_entry separator;
    separator.kind = menu_entry_kind::separator;
    insert_entry(menu, position, std::move(separator));
}

void insert_submenu(menu_handle menu, int position, menu_handle child, std::string_view title,
                    bool right_justified) {
    insert_entry(menu, position,
                 {.kind = menu_entry_kind::submenu,
                  .text = std::string(title),
                  .right_justified = right_justified,
                  .child = child});
}

// 0 for an unknown menu as well as an empty one.
int menu_item_count(menu_handle menu) {
    std::lock_guard guard(model().lock);
    auto found = model().menus.find(menu);
    return found == model().menus.end() ? 0 : int(found->second.size());
}

bool check_menu_item(menu_handle menu, int id, bool checked) {
    return change_entry(menu, id, [checked](menu_entry& e) { e.checked = checked; });
}

bool enable_menu_item(menu_handle menu, int id, bool enabled) {
    return change_entry(menu, id, [enabled](menu_entry& e) { e.greyed = !enabled; });
}

// The version moves on every call, even when the text is unchanged.
bool set_menu_item_text(menu_handle menu, int id, std::string_view text) {
    return change_entry(menu, id, [text](menu_entry& e) {
        e.text = std::string(text);
        ++model().text_version;
    });
}

// Returns a copy, so the caller holds no pointer into the model once the lock is released.
std::optional<menu_entry> find_menu_item(menu_handle menu, int id) {
    std::lock_guard guard(model().lock);
    const menu_entry* entry = find_entry(menu, id);
    if (!entry) return std::nullopt;
    return *entry;
}

std::vector<menu_entry> menu_entries(menu_handle menu) {
    std::lock_guard guard(model().lock);
    auto found = model().menus.find(menu);
    return found == model().menus.end() ? std::vector<menu_entry>{} : found->second;
}

std::vector<int> menu_command_ids(menu_handle menu) {
    std::lock_guard guard(model().lock);
    std::vector<int> ids;
    collect_ids(menu, ids, 0);
    return ids;
}

void set_window_menu(window_handle window, menu_handle menu) {
    {
        std::lock_guard guard(model().lock);
        menu_handle& bar = model().window_bars[window];
        // Setting the same menu again posts nothing.
        if (bar == menu) return;
        bar = menu;
    }
    // Posted after the lock is released.
    post_size_message(window);
}

// no_menu when the window has no bar, or its bar's menu was destroyed.
menu_handle window_menu(window_handle window) {
    std::lock_guard guard(model().lock);
    auto found = model().window_bars.find(window);
    return found == model().window_bars.end() || !model().menus.contains(found->second) ? no_menu
                                                                                        : found->second;
}

// The menu font's height plus the vertical frame padding above and below.
int menu_strip_height() {
    return int(menu_ui_font_pixels) + 2 * menu_ui_frame_padding_y;
}

void track_popup_menu(window_handle window, menu_handle menu, int x, int y) {
    {
        std::lock_guard guard(model().lock);
        if (!model().menus.contains(menu)) return;
        // Replaces any popup still pending for the window.
        model().popups[window] = {menu, x, y};
    }
    invalidate_window(window);
}

// Removes the popup as it returns it, so each request is taken once.
std::optional<pending_popup> take_pending_popup(window_handle window) {
    std::lock_guard guard(model().lock);
    auto found = model().popups.find(window);
    if (found == model().popups.end()) return std::nullopt;
    const pending_popup popup = found->second;
    model().popups.erase(found);
    return popup;
}

uint64_t menu_text_version() {
    return model().text_version;
}

// Every menu in handle order, entries in menu order. Empty texts are skipped.
std::vector<std::string> all_menu_texts() {
    std::lock_guard guard(model().lock);
    std::vector<std::string> texts;
    for (const auto& [handle, items] : model().menus)
        for (const menu_entry& entry : items)
            if (!entry.text.empty()) texts.push_back(entry.text);
    return texts;
}
