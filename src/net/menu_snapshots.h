#pragma once
// Snapshot records of the on-screen menus (tag 6), the stack of open menus (7) and the media list
// (9), with the rules of table_snapshots.h.
#include "net/snapshot_io.h"

bool write_menus_record(kvl_archive& record);
bool write_menu_stack_record(kvl_archive& record);
// One path per display machine of the server list: the item's own, else its first, else "".
bool write_media_list_record(kvl_archive& record);

// The menus replaced, then child-menu items resolved for the current program (those naming a menu
// that did not come are dropped). An item of no known kind is dropped.
record_apply read_menus_record(kvl_archive& archive);
// The stack replaced by the entries read, up to the first that names no menu or item.
record_apply read_menu_stack_record(kvl_archive& archive);
// Each item keeps the path of this machine's index, or none when the record has fewer paths.
record_apply read_media_list_record(kvl_archive& archive);

void archive_menus();
void archive_menu_stack();
void archive_media_file_list();
