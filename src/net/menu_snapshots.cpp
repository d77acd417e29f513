/*
 * Writes and reads three snapshot records: the menu list, the menu stack and the media list. Each
 * writer locks scene_lock and returns false with nothing written when its table is empty;
 * otherwise it writes the tag, a count and the entries. Each reader parses everything first and
 * returns a closure that replaces the live table when run. The archive_* functions pass each
 * writer to queue_snapshot.
 */
#include "net/menu_snapshots.h"

#include <mutex>

#include "display/menu_keyword_tables.h"
#include "display/onscreen_menus.h"
#include "formats/display_index.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/server_list.h"
#include "net/snapshot_io.h"
#include "ui/menu_runtime.h"

namespace {

// kind, id and param go as u16 indexes, then three strings; read_item reads them back in this
// order.
bool write_item(kvl_archive& record, const menu_item2& item) {
    write_index_u16(record, item.kind);
    write_index_u16(record, item.id);
    write_index_u16(record, item.param);
    return archive_write_string(record, item.text_key) && archive_write_string(record, item.group_key) &&
           archive_write_string(record, item.member_key);
}

menu_item2 read_item(kvl_archive& archive) {
    menu_item2 item;
    item.kind = read_index_u16(archive);
    item.id = read_index_u16(archive);
    item.param = read_index_u16(archive);
    item.text_key = archive_read_string(archive);
    item.group_key = archive_read_string(archive);
    item.member_key = archive_read_string(archive);
    return item;
}

// Items of a kind outside ITEM_COMMAND to CHILD_MENU are dropped on reading, so a menu may hold
// fewer items than its count. Their bytes are still read, which keeps the archive in step for the
// next item.
bool known_kind(int kind) {
    return kind >= ITEM_COMMAND && kind <= CHILD_MENU;
}

menu2 read_menu(kvl_archive& archive) {
    menu2 menu;
    menu.key = archive_read_string(archive);
    const size_t count = read_count(archive, 12);
    for (size_t i = 0; i < count; ++i) {
        menu_item2 item = read_item(archive);
        if (known_kind(item.kind)) menu.items.push_back(std::move(item));
    }
    return menu;
}

}  // namespace

bool write_menus_record(kvl_archive& record) {
    const std::lock_guard lock(scene_lock());
    if (menu_list.empty()) return false;
    archive_write_byte(record, SNAPSHOT_MENUS);
    if (!write_count(record, menu_list.size())) return false;
    for (const menu2& menu : menu_list) {
        if (!archive_write_string(record, menu.key) || !write_count(record, menu.items.size())) return false;
        for (const menu_item2& item : menu.items)
            if (!write_item(record, item)) return false;
    }
    return true;
}

// Each stack entry is a pair of u16 indexes: the menu, then the item.
bool write_menu_stack_record(kvl_archive& record) {
    const std::lock_guard lock(scene_lock());
    if (menu_stack.empty()) return false;
    archive_write_byte(record, SNAPSHOT_MENU_STACK);
    if (!write_count(record, menu_stack.size())) return false;
    for (const menu_state& entry : menu_stack) {
        write_index_u16(record, entry.menu);
        write_index_u16(record, entry.item);
    }
    return true;
}

bool write_media_list_record(kvl_archive& record) {
    const std::lock_guard lock(scene_lock());
    // Nothing goes out without media or with server_count below 1. Each item carries one path per
    // machine, from media_path_for_index, so one record serves every display machine. The machine
    // count goes first so readers know how many paths follow.
    if (media_list.empty() || server_count < 1) return false;
    archive_write_byte(record, SNAPSHOT_MEDIA_LIST);
    if (!write_count(record, media_list.size())) return false;
    archive_write_u16(record, uint16_t(server_count));
    for (const media_file_info& item : media_list) {
        archive_write_byte(record, uint8_t(item.type));
        if (!archive_write_string(record, item.title)) return false;
        for (int machine = 0; machine < server_count; ++machine)
            if (!archive_write_string(record, media_path_for_index(item.file_paths, machine))) return false;
    }
    return true;
}

record_apply read_menus_record(kvl_archive& archive) {
    const size_t count = read_count(archive, 4);
    std::vector<menu2> menus;
    for (size_t i = 0; i < count; ++i) menus.push_back(read_menu(archive));
    // After menu_list is replaced, prune_child_menu_items runs for the current program, still
    // under the lock.
    return [menus = std::move(menus)]() mutable {
        const std::lock_guard lock(scene_lock());
        menu_list = std::move(menus);
        prune_child_menu_items(get_program(get_mode(PROGRAM)));
    };
}

record_apply read_menu_stack_record(kvl_archive& archive) {
    const size_t count = read_count(archive, 4);
    std::vector<menu_state> stack;
    for (size_t i = 0; i < count; ++i) {
        menu_state entry;
        entry.menu = read_index_u16(archive);
        entry.item = read_index_u16(archive);
        stack.push_back(entry);
    }
    // The stack is rebuilt by menu_stack_from_buffer; no lock is taken here.
    return [stack = std::move(stack)] { menu_stack_from_buffer(stack); };
}

// Every path is read to keep the archive in step, but only the one at this machine's
// own_display_index is kept. Example: with 3 machines and an own index of 1, the second path of
// each item becomes file_path. With an own index outside 0 to 2, file_path keeps its default.
record_apply read_media_list_record(kvl_archive& archive) {
    const size_t count = read_count(archive, 3);
    const size_t machines = archive_read_u16(archive);
    const int own = own_display_index();
    std::vector<media_file_info> items;
    for (size_t i = 0; i < count; ++i) {
        media_file_info item;
        item.type = archive_read_byte(archive);
        item.title = archive_read_string(archive);
        for (size_t machine = 0; machine < machines; ++machine) {
            std::string path = archive_read_string(archive);
            if (int(machine) == own) item.file_path = std::move(path);
        }
        items.push_back(std::move(item));
    }
    return [items = std::move(items)]() mutable {
        const std::lock_guard lock(scene_lock());
        media_list = std::move(items);
    };
}

void archive_menus() {
    queue_snapshot(write_menus_record);
}
void archive_menu_stack() {
    queue_snapshot(write_menu_stack_record);
}
void archive_media_file_list() {
    queue_snapshot(write_media_list_record);
}
