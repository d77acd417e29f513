/*
 * Turns one key/value line of a menu group into a menu_item2. The key picks the item kind through
 * menu_item_kind_of, and the value becomes the text key. A per-kind helper then resolves that text
 * against the switch, option, object, landing-site or media tables and attaches the commands the
 * item runs. Each helper takes the item by value and returns it filled in, or returns nullopt
 * after writing the reason into the one `problem` string passed down. Only the media helper
 * reaches beyond the item: it appends to media_list, registers a UI string and may record an index
 * in the menu.
 */
#include "display/menu_items.h"

#include <memory>
#include <vector>

#include "display/media_items.h"
#include "display/menu_keyword_tables.h"
#include "formats/command_ids.h"
#include "formats/key_data.h"
#include "formats/key_groups.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "formats/settings.h"
#include "scene/locations.h"
#include "script/list_commands.h"
#include "script/object_table.h"
#include "script/switch_names.h"

namespace {

template <class T>
void add_command(menu_item2& item, int id, T value) {
    // The command is held through a shared pointer whose type is fixed by T, so the payload's type
    // decides which kvl_command the item carries; the value is moved in.
    item.commands.push_back(std::make_shared<kvl_command<T>>(id, std::move(value)));
}

// What the menu line was meant to name, for the line that drops it.
std::string no_such(const char* what, const std::string& name) {
    // For example, no_such("object", "X") gives: no object is named "X". The name goes through
    // printable_text so that any odd bytes in it stay readable in the message.
    return std::string("no ") + what + " is named \"" + printable_text(name) + "\"";
}

std::optional<menu_item2> switch_item(menu_item2 item, std::string& problem) {
    const std::string* name = find_menu_switch_key(item.text_key);
    // The comma expression stores the reason and returns nullopt in one statement; the other
    // helpers use the same form.
    if (!name) return problem = no_such("switch item", item.text_key), std::nullopt;
    // Only the first id that the switch name resolves to is kept as the item's id; a name that
    // resolves to none drops the line.
    const std::vector<int> ids = resolve_key_ids({*name});
    if (ids.empty()) return problem = no_such("switch", *name), std::nullopt;
    item.id = ids.front();
    // The toggle command names the switch by its name rather than by the id stored just above.
    add_command(item, COMMAND_SWITCH_TOGGLE, std::vector<std::string>{*name});
    return item;
}

std::optional<menu_item2> option_item(menu_item2 item, std::string& problem) {
    const mode_option* option = find_menu_option_key(item.text_key);
    if (!option) return problem = no_such("option item", item.text_key), std::nullopt;
    // The option's mode and value go into id and param, and the whole option is also the command's
    // payload.
    item.id = option->mode;
    item.param = option->value;
    add_command(item, COMMAND_SET_MODE, *option);
    return item;
}

// The group's first member when the third field names a key group.
std::string toggle_member(const std::string& field) {
    // A field that is not a group name is used as it stands, and so is the name of an empty group;
    // otherwise the first member in the group's own order is taken.
    if (!key_group_exists(field)) return field;
    const key_group& group = get_key_group(field);
    return group.empty() ? field : *group.begin();
}

std::optional<menu_item2> toggle_key_item(menu_item2 item, std::string& problem) {
    // For example, "TEXT, GROUP, A, B" gives the text key "TEXT", the group "GROUP", the member
    // taken from "A", and a command that carries {"GROUP", "A", "B"}. Every field after the first
    // goes to the command.
    std::vector<std::string> fields = split_quoted(item.text_key, ",");
    trim_all(fields, TRIM_SET);
    if (fields.size() < 3)
        return problem = "a text key, a key group and the keys to toggle, separated by commas, were expected",
               std::nullopt;
    // The first field replaces the whole line as the text key, so the item shows only that key's
    // text.
    item.text_key = fields[0];
    item.group_key = fields[1];
    item.member_key = toggle_member(fields[2]);
    add_command(item, COMMAND_TOGGLE_KEY_GROUP, std::vector<std::string>(fields.begin() + 1, fields.end()));
    return item;
}

std::optional<menu_item2> object_item(menu_item2 item, int command_id, std::string& problem) {
    // A negative index means that no object has this name.
    const int object = find_object_index(item.text_key);
    if (object < 0) return problem = no_such("object", item.text_key), std::nullopt;
    // Toggling selection carries the object's name. Target changes carry its index instead and
    // also store that index in param.
    if (command_id == COMMAND_TOGGLE_SELECTION) {
        add_command(item, command_id, item.text_key);
    } else {
        item.param = object;
        add_command(item, command_id, object);
    }
    return item;
}

std::optional<menu_item2> landing_site_item(menu_item2 item, std::string& problem) {
    // A negative result from find means the location list has no site by this name.
    if (location_list.find(item.text_key) < 0)
        return problem = no_such("landing site", item.text_key), std::nullopt;
    add_command(item, COMMAND_SET_LANDING_SITE, item.text_key);
    return item;
}

// Null, with `problem` saying why, when the description cannot be read.
std::optional<media_file_info> read_media_item(const std::string& file_name, const std::string& lang_id,
                                               std::string& menu_title, std::string& problem) {
    try {
        // The value is a file name looked up in the media directory.
        return make_media_menu_item(make_path(directories[DIR_MEDIA], file_name), lang_id, menu_title);
    } catch (const std::exception& e) {
        // The exception's own message, made printable, becomes the reason the line is dropped.
        problem = printable_text(e.what(), 400);
    } catch (...) {
        // Whatever the reader throws costs this line only.
        problem = "the media description \"" + printable_text(file_name) + "\" could not be read";
    }
    return std::nullopt;
}

// An ITEM_COMMAND item that opens the media file; its text is the description's menu title.
std::optional<menu_item2> media_item(menu_item2 item, const std::string& lang_id, menu2& menu,
                                     std::string& problem) {
    std::string menu_title;
    std::optional<media_file_info> media = read_media_item(item.text_key, lang_id, menu_title, problem);
    if (!media) return std::nullopt;
    // The file name is copied before text_key is overwritten below, because the open command needs
    // it.
    const std::string file_name = item.text_key;
    media_list.push_back(std::move(*media));
    // n is the index of the entry just appended. It becomes the item id and part of the title key;
    // for example, with 3 entries already present, n is 3 and the key is "MEDIA_MENU_TITLE_KEY_3".
    const int n = int(media_list.size()) - 1;
    item.kind = ITEM_COMMAND;
    item.id = n;
    item.text_key = "MEDIA_MENU_TITLE_KEY_" + std::to_string(n);
    // The title read from the description is registered under that key, so the item's text is
    // looked up like any other text key.
    set_ui_string(item.text_key, menu_title);
    add_command(item, COMMAND_OPEN_MEDIA_FILE, file_name);
    const int type = media_list.back().type;
    // Only image and popup-image entries are recorded in the menu's media indices; other media
    // types still get an item.
    if (type == MEDIA_IMAGE || type == MEDIA_POPUP_IMAGE) menu.media_indices.push_back(n);
    return item;
}

}  // namespace

std::optional<menu_item2> make_menu_item(const key_value& line, const std::string& lang_id, menu2& menu,
                                         std::string* problem) {
    std::string unused;
    // Without a `problem` pointer, reasons go into a local string that is thrown away, so the
    // helpers can always write to `why`.
    std::string& why = problem ? *problem : unused;
    const int kind = menu_item_kind_of(line.key);
    if (kind == NO_ITEM_KIND) {
        std::string kinds;
        // The message lists every known keyword, in the table's sorted order and separated by
        // commas.
        for (const auto& [keyword, value] : menu_item_kinds()) kinds += (kinds.empty() ? "" : ", ") + keyword;
        why = no_such("menu item kind", line.key) + "; one of " + kinds + " was expected";
        return std::nullopt;
    }
    menu_item2 item;
    item.kind = kind;
    // The line's value is the starting text key; the switch, toggle-key and media helpers may
    // rewrite it or read it as something else.
    item.text_key = line.value;
    switch (kind) {
    case ITEM_SWITCH:
        return switch_item(std::move(item), why);
    case ITEM_OPTION:
        return option_item(std::move(item), why);
    case TOGGLE_SELECTION:
        return object_item(std::move(item), COMMAND_TOGGLE_SELECTION, why);
    case TOGGLE_KEY:
        return toggle_key_item(std::move(item), why);
    case CHANGE_TARGET:
        return object_item(std::move(item), COMMAND_CHANGE_TARGET, why);
    case CHANGE_VIEW_TARGET:
        return object_item(std::move(item), COMMAND_CHANGE_VIEW_TARGET, why);
    case CHANGE_LANDING_SITE:
        return landing_site_item(std::move(item), why);
    case OPEN_MEDIA_FILE:
        return media_item(std::move(item), lang_id, menu, why);
    default:
        return item;  // ITEM_COMMAND, START_SEQUENCE, CHILD_MENU
    }
}
