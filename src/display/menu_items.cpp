#include "display/menu_items.h"

#include <memory>
#include <vector>

#include "display/media_items.h"
#include "display/menu_keyword_tables.h"
#include "formats/command_ids.h"
#include "formats/key_data.h"
#include "formats/key_groups.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "scene/locations.h"
#include "script/list_commands.h"
#include "script/object_table.h"
#include "script/switch_names.h"

namespace {

template <class T>
void add_command(menu_item2& item, int id, T value) {
    item.commands.push_back(std::make_shared<kvl_command<T>>(id, std::move(value)));
}

std::optional<menu_item2> switch_item(menu_item2 item) {
    const std::string* name = find_menu_switch_key(item.text_key);
    if (!name) return std::nullopt;
    const std::vector<int> ids = resolve_key_ids({*name});
    if (ids.empty()) return std::nullopt;
    item.id = ids.front();
    add_command(item, COMMAND_SWITCH_TOGGLE, std::vector<std::string>{*name});
    return item;
}

std::optional<menu_item2> option_item(menu_item2 item) {
    const mode_option* option = find_menu_option_key(item.text_key);
    if (!option) return std::nullopt;
    item.id = option->mode;
    item.param = option->value;
    add_command(item, COMMAND_SET_MODE, *option);
    return item;
}

// The group's first member when the third field names a key group.
std::string toggle_member(const std::string& field) {
    if (!key_group_exists(field)) return field;
    const key_group& group = get_key_group(field);
    return group.empty() ? field : *group.begin();
}

std::optional<menu_item2> toggle_key_item(menu_item2 item) {
    std::vector<std::string> fields = split_quoted(item.text_key, ",");
    trim_all(fields, TRIM_SET);
    if (fields.size() < 3) return std::nullopt;
    item.text_key = fields[0];
    item.group_key = fields[1];
    item.member_key = toggle_member(fields[2]);
    add_command(item, COMMAND_TOGGLE_KEY_GROUP, std::vector<std::string>(fields.begin() + 1, fields.end()));
    return item;
}

std::optional<menu_item2> object_item(menu_item2 item, int command_id) {
    const int object = find_object_index(item.text_key);
    if (object < 0) return std::nullopt;
    if (command_id == COMMAND_TOGGLE_SELECTION) {
        add_command(item, command_id, item.text_key);
    } else {
        item.param = object;
        add_command(item, command_id, object);
    }
    return item;
}

std::optional<menu_item2> landing_site_item(menu_item2 item) {
    if (location_list.find(item.text_key) < 0) return std::nullopt;
    add_command(item, COMMAND_SET_LANDING_SITE, item.text_key);
    return item;
}

std::optional<media_file_info> read_media_item(const std::string& file_name, const std::string& lang_id,
                                               std::string& menu_title) {
    try {
        return make_media_menu_item(make_path(directories[DIR_MEDIA], file_name), lang_id, menu_title);
    } catch (...) {
        // Whatever the reader throws costs this line only.
        return std::nullopt;
    }
}

// An ITEM_COMMAND item that opens the media file; its text is the description's menu title.
std::optional<menu_item2> media_item(menu_item2 item, const std::string& lang_id, menu2& menu) {
    std::string menu_title;
    std::optional<media_file_info> media = read_media_item(item.text_key, lang_id, menu_title);
    if (!media) return std::nullopt;
    const std::string file_name = item.text_key;
    media_list.push_back(std::move(*media));
    const int n = int(media_list.size()) - 1;
    item.kind = ITEM_COMMAND;
    item.id = n;
    item.text_key = "MEDIA_MENU_TITLE_KEY_" + std::to_string(n);
    set_ui_string(item.text_key, menu_title);
    add_command(item, COMMAND_OPEN_MEDIA_FILE, file_name);
    const int type = media_list.back().type;
    if (type == MEDIA_IMAGE || type == MEDIA_POPUP_IMAGE) menu.media_indices.push_back(n);
    return item;
}

}  // namespace

std::optional<menu_item2> make_menu_item(const key_value& line, const std::string& lang_id, menu2& menu) {
    const int kind = menu_item_kind_of(line.key);
    if (kind == NO_ITEM_KIND) return std::nullopt;
    menu_item2 item;
    item.kind = kind;
    item.text_key = line.value;
    switch (kind) {
    case ITEM_SWITCH:
        return switch_item(std::move(item));
    case ITEM_OPTION:
        return option_item(std::move(item));
    case TOGGLE_SELECTION:
        return object_item(std::move(item), COMMAND_TOGGLE_SELECTION);
    case TOGGLE_KEY:
        return toggle_key_item(std::move(item));
    case CHANGE_TARGET:
        return object_item(std::move(item), COMMAND_CHANGE_TARGET);
    case CHANGE_VIEW_TARGET:
        return object_item(std::move(item), COMMAND_CHANGE_VIEW_TARGET);
    case CHANGE_LANDING_SITE:
        return landing_site_item(std::move(item));
    case OPEN_MEDIA_FILE:
        return media_item(std::move(item), lang_id, menu);
    default:
        return item;  // ITEM_COMMAND, START_SEQUENCE, CHILD_MENU
    }
}
