/*
 * Drives the open on-screen menus. The gamepad tick turns buttons and sticks into menu commands,
 * and the command handlers change the stack of open menus (menu_stack entries of menu index and
 * selected item) under the scene lock. The item runner copies the selected item out under the
 * tables and scene locks, then runs it unlocked, since running it may rebuild the menus. Opening
 * by key searches depth first from the root and pushes one stack entry per level. Every index
 * taken from the stack, a command or an archive is checked against menu_list before it is used.
 */
#include "ui/menu_runtime.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "display/media_commands.h"
#include "display/menu_keyword_tables.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/sequence_steps.h"
#include "script/command_set_guard.h"
#include "script/command_set_tables.h"
#include "script/exec_calls.h"
#include "script/menu_command_sets.h"
#include "script/sequences.h"
#include "script/submodes.h"
#include "script/view_params.h"
#include "ui/timer_tick.h"

namespace {

// The caller holds the scene lock.
menu2* menu_at(int menu) {
    // Any out-of-range menu index, negative or past the end, gives null rather than an element.
    return menu >= 0 && menu < int(menu_list.size()) ? &menu_list[size_t(menu)] : nullptr;
}

menu2* top_menu() {
    return menu_stack.empty() ? nullptr : menu_at(menu_stack.back().menu);
}

const menu_item2* selected_item() {
    const menu2* menu = top_menu();
    if (!menu) return nullptr;
    const int item = menu_stack.back().item;
    // A stack entry whose item is outside the menu's rows selects nothing.
    return item >= 0 && item < int(menu->items.size()) ? &menu->items[size_t(item)] : nullptr;
}

bool pressed(const gamepad_button& button) {
    // Only the press edge counts, so holding a button acts once.
    return button.down && button.changed;
}

// The selection stepped by the stick or the arrows, with wrap; -1 when there is nothing to select.
struct selection_step {
    int selected = -1;
    int count = -1;
};

selection_step current_selection() {
    const std::lock_guard lock(scene_lock());
    const menu2* menu = top_menu();
    if (!menu) return {};
    // The index and count are copied and the lock is released before any command runs.
    return {menu_stack.back().item, int(menu->items.size())};
}

bool step_selection(const gamepad_state& state) {
    selection_step s = current_selection();
    if (s.count <= 0) return false;
    const gamepad_axis& y = state.axes[axis_y];
    bool acted = false;
    // Both directions are tested, so up and down in the same tick cancel out, with two commands
    // sent. With five rows, up from 0 selects 4, and down from 4 selects 0.
    if ((y.value < 0 && y.changed) || pressed(state.buttons[btn_up])) {
        s.selected = s.selected - 1 < 0 ? s.count - 1 : s.selected - 1;
        exec_int_command(COMMAND_SELECT_MENU_ITEM, s.selected);
        acted = true;
    }
    if ((y.value > 0 && y.changed) || pressed(state.buttons[btn_down])) {
        s.selected = s.selected + 1 < s.count ? s.selected + 1 : 0;
        exec_int_command(COMMAND_SELECT_MENU_ITEM, s.selected);
        acted = true;
    }
    return acted;
}

// The stick's share of the running tick: a full deflection turns by 0.5 x its milliseconds / 15 degrees.
float stick_step(const gamepad_axis& axis) {
    // For example, with a 30 ms tick, k is 2. A full deflection (value near max) gives about 2,
    // and the caller turns by half that, about 1 degree.
    const float k = float(tick_ms()) / 15.0f;
    return float(axis.value) / float(axis.max + 1) * k;
}

bool turn_cascade(const gamepad_state& state) {
    const float h = stick_step(state.axes[axis_z]);
    const float v = stick_step(state.axes[axis_rz]);
    float azimuth, elevation;
    {
        // The angles are read under the lock; the new ones go out as commands, so replaying
        // display machines follow.
        const std::lock_guard lock(scene_lock());
        azimuth = menu_azimuth;
        elevation = menu_elevation;
    }
    if (h != 0) exec_float_command(COMMAND_SET_MENU_AZIMUTH, azimuth + 0.5f * h);
    if (v != 0) exec_float_command(COMMAND_SET_MENU_ELEVATION, elevation + 0.5f * v);
    return h != 0 || v != 0;
}

bool bring_cascade_home(const gamepad_state& state) {
    if (!pressed(state.buttons[btn_r3])) return false;
    exec_float_command(COMMAND_SET_MENU_AZIMUTH, 0);
    exec_float_command(COMMAND_SET_MENU_ELEVATION, 0);
    return true;
}

// What the selected item runs, taken out of the tables so that it runs without their locks: an item
// may change the program or the language, which rebuilds the menus.
struct item_run {
    int kind = NO_ITEM_KIND;
    std::string name;
    command_list commands;
};

// The program's menu command sets win, then lookup_command_set, then the commands stored in the
// item itself.
command_list command_set_of(const menu_item2& item) {
    if (const auto set = menu_command_sets.find(item.text_key); set != menu_command_sets.end())
        return set->second.commands;
    if (const std::optional<kvl_command_set> set = lookup_command_set(item.text_key)) return set->commands;
    return item.commands;
}

// The caller holds the scene lock.
void seek_media(menu2& menu, int media_index) {
    // When an index appears more than once, the last position matching it is kept.
    for (int p = 0; p < int(menu.media_indices.size()); ++p)
        if (menu.media_indices[size_t(p)] == media_index) menu.media_pos = p;
}

// A media item's text key ends in its index in the media list: an image chosen from the menu is
// where R1 and L1 step on from. The caller holds the scene lock.
void seek_media_of_item(menu2& menu, const menu_item2& item) {
    static const std::string prefix = "MEDIA_MENU_TITLE_KEY_";
    // For example, text key "MEDIA_MENU_TITLE_KEY_12" seeks media index 12. Keys without the
    // prefix leave the position alone.
    if (item.text_key.rfind(prefix, 0) == 0)
        seek_media(menu, std::atoi(item.text_key.c_str() + prefix.size()));
}

std::optional<item_run> take_selected_item() {
    // The tables lock is taken before the scene lock, and the commands are copied so they run
    // after both locks are released.
    const std::lock_guard tables(command_tables_lock());
    const std::lock_guard scene(scene_lock());
    const menu_item2* item = selected_item();
    if (!item) return std::nullopt;
    if (item->kind == ITEM_COMMAND) seek_media_of_item(*top_menu(), *item);
    item_run run{item->kind, item->text_key, item->commands};
    if (item->kind == ITEM_COMMAND) run.commands = command_set_of(*item);
    return run;
}

void open_selected_child() {
    // The child is opened through the command, and then the fade-in starts.
    exec_command_no_param(COMMAND_OPEN_CHILD_MENU);
    start_menu_fade_in();
}

// The caller holds the scene lock.
bool find_path_below(int menu, const std::string& key, std::vector<bool>& entered) {
    // Marking the menu before descending stops cycles, since a menu already entered is skipped.
    entered[size_t(menu)] = true;
    const menu2& here = menu_list[size_t(menu)];
    if (here.key == key) return true;
    for (int i = 0; i < int(here.items.size()); ++i) {
        const menu_item2& item = here.items[size_t(i)];
        if (item.kind != CHILD_MENU || !menu_at(item.id) || entered[size_t(item.id)]) continue;
        // Each level selects the row that leads on before pushing the child, so the path found has
        // every selection in place.
        menu_stack.back().item = i;
        menu_stack.push_back({item.id, menu_current_option_index(item.id)});
        if (find_path_below(item.id, key, entered)) return true;
    }
    // This pops the entry this call's caller pushed for `menu`, leaving the stack as it was before
    // the descent into it.
    menu_stack.pop_back();
    return false;
}

// The stack opened down to `key`; false, with the stack empty, when no menu has that name.
bool open_path(const std::string& key) {
    const std::lock_guard lock(scene_lock());
    menu_stack.clear();
    // The root entry is pushed first, because find_menu_path expects its start menu on top of the
    // stack.
    menu_stack.push_back({root_menu, menu_current_option_index(root_menu)});
    if (find_menu_path(root_menu, key)) return true;
    menu_stack.clear();
    return false;
}

}  // namespace

bool gamepad_buttons_menu(const gamepad_state& state) {
    // CIR and CRS return at once, so the stick and R3 are ignored in that tick.
    if (pressed(state.buttons[btn_cir])) {
        run_selected_menu_item();
        return true;
    }
    if (pressed(state.buttons[btn_crs])) {
        exec_command_no_param(COMMAND_MENU_BACK);
        return true;
    }
    bool acted = step_selection(state);
    acted |= turn_cascade(state);
    acted |= bring_cascade_home(state);
    return acted;
}

void run_selected_menu_item() {
    const std::optional<item_run> run = take_selected_item();
    if (!run) return;
    switch (run->kind) {
    // A sequence item enters the sequence sub-mode before starting the sequence by name.
    case START_SEQUENCE:
        enter_submode(SUBMODE_SEQUENCE);
        start_sequence(run->name);
        return;
    case CHILD_MENU:
        return open_selected_child();
    default:
        // Command items and any other kind run their copied commands through the guarded runner.
        run_guarded_set(run->name, run->commands, exec_guarded);
    }
}

std::string current_menu_key() {
    const std::lock_guard lock(scene_lock());
    const menu2* menu = top_menu();
    return menu ? menu->key : std::string();
}

void open_menu_by_key(const std::string& key) {
    // If no menu has that key, the stack is already empty, and leaving the sub-mode keeps the mode
    // consistent with it.
    if (!open_path(key)) leave_sub_mode();
}

bool find_menu_path(int menu, const std::string& key) {
    const std::lock_guard lock(scene_lock());
    // "" is the key of no open menu: it must never match a menu.
    if (!menu_at(menu) || key.empty()) {
        // Failure pops the entry of `menu`, so a failed search leaves the stack as the header
        // states.
        if (!menu_stack.empty()) menu_stack.pop_back();
        return false;
    }
    std::vector<bool> entered(menu_list.size(), false);
    return find_path_below(menu, key, entered);
}

void menu_seek_media(int media_index) {
    const std::lock_guard lock(scene_lock());
    if (menu2* menu = top_menu()) seek_media(*menu, media_index);
}

void menu_step_media(int n) {
    int media_index = -1;
    {
        const std::lock_guard lock(scene_lock());
        menu2* menu = top_menu();
        if (!menu || menu->media_indices.empty()) return;
        // The stepping is done in long. For example, with three images, position 2 and n = 1 wraps
        // to 0, and position 0 and n = -1 wraps to 2.
        const long size = long(menu->media_indices.size());
        long p = long(menu->media_pos) + n;
        if (p >= size)
            p = 0;
        else if (p < 0)
            p = size - 1;
        menu->media_pos = int(p);
        media_index = menu->media_indices[size_t(p)];
    }
    // The image is opened through the command, after the lock is released.
    exec_int_command(COMMAND_OPEN_MEDIA_ITEM, media_index);
}

void menu_stack_from_buffer(const std::vector<menu_state>& entries) {
    const std::lock_guard lock(scene_lock());
    menu_stack.clear();
    for (const menu_state& entry : entries) {
        const menu2* menu = menu_at(entry.menu);
        // std::max(1, …) lets an empty menu be restored at item 0. The first invalid entry ends
        // the restore, so later entries are dropped even if they are valid.
        if (!menu || entry.item < 0 || entry.item >= std::max(1, int(menu->items.size()))) break;
        menu_stack.push_back(entry);
    }
}

std::vector<menu_state> menu_stack_copy() {
    const std::lock_guard lock(scene_lock());
    return menu_stack;
}

void start_menu_submode() {
    const std::lock_guard lock(scene_lock());
    // Entering the sub-mode always starts at the root's first row, replacing any earlier stack.
    menu_stack.assign(1, {root_menu, 0});
}

void clear_menu_state_stack() {
    const std::lock_guard lock(scene_lock());
    menu_stack.clear();
}

void select_menu_item(int item) {
    const std::lock_guard lock(scene_lock());
    const menu2* menu = top_menu();
    // A selection outside the top menu's rows is ignored.
    if (menu && item >= 0 && item < int(menu->items.size())) menu_stack.back().item = item;
}

void open_child_menu() {
    const std::lock_guard lock(scene_lock());
    const menu_item2* item = selected_item();
    if (!item || item->kind != CHILD_MENU || !menu_at(item->id)) return;
    // The child opens at its current option index, not at 0.
    menu_stack.push_back({item->id, menu_current_option_index(item->id)});
}

int menu_state_depth() {
    const std::lock_guard lock(scene_lock());
    return int(menu_stack.size());
}

void pop_menu_state() {
    const std::lock_guard lock(scene_lock());
    if (!menu_stack.empty()) menu_stack.pop_back();
}

void menu_back() {
    // Depth and pop use separate lock scopes. A depth of 1 means the root was popped, so the
    // sub-mode is left.
    const int depth = menu_state_depth();
    if (depth < 1) return;
    pop_menu_state();
    if (depth == 1) leave_sub_mode();
}

void open_media_item(int index) {
    // An index outside the media list is ignored before the list is read.
    if (index < 0 || index >= media_item_count()) return;
    show_media_list_item(index, media_item_at(index));
}
