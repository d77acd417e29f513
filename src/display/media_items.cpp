/*
 * Reads media description files into media items and passes them on to be shown. A description is
 * opened, and its key/value lines are read for the current language and turned into an item.
 * OpenMediaFile then pads a controller's paths per display machine, names the asking command and
 * executes the show-media command.
 */
#include "display/media_items.h"

#include "display/media_commands.h"
#include "formats/command_ids.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "formats/server_list.h"
#include "formats/settings.h"
#include "gfx/languages.h"
#include "guides/submode_overlays.h"
#include "script/command.h"
#include "script/submodes.h"

int media_type_from_name(std::string_view name) {
    static constexpr std::string_view names[] = {"Image", "PopupImage", "Movie", "Audio"};
    // An item's position in this list is the value returned.
    for (int type = 0; type < 4; ++type)
        if (equal_ignoring_case(name, names[type])) return type;
    return -1;
}

media_file_info media_file_info_from_lines(const std::vector<key_value>& lines, std::string& menu_title) {
    media_file_info item;
    item.type = MEDIA_TYPE_NONE;
    for (const key_value& line : lines) {
        if (equal_ignoring_case(line.key, "MEDIA_TYPE")) {
            // An unknown type name leaves the earlier type in place; a later valid MEDIA_TYPE
            // overrides an earlier one.
            if (const int type = media_type_from_name(line.value); type >= 0) item.type = type;
        } else if (equal_ignoring_case(line.key, "FILE_PATH")) {
            item.file_paths.push_back(line.value);
        } else if (equal_ignoring_case(line.key, "MENU_TITLE")) {
            // The last MENU_TITLE wins; with none, the caller's string stays as it was passed in.
            menu_title = line.value;
        } else if (equal_ignoring_case(line.key, "DISP_TITLE")) {
            item.title = line.value;
        }
    }
    if (item.title.empty()) item.title = menu_title;
    if (!item.file_paths.empty()) item.file_path = item.file_paths.back();
    return item;
}

media_file_info parse_media_file_info(const std::string& path, const std::string& lang_id,
                                      std::string& menu_title) {
    std::string why;
    const unique_file file(open_named_file(path, TEXT_FILE, why));
    // A failure to open throws, so open_media_file reports it and make_media_menu_item passes the
    // exception on.
    if (!file) throw std::invalid_argument("the media description " + path + " does not open (" + why + ")");
    std::vector<key_value> lines;
    {
        const key_data_file_scope report(path);
        read_key_value_group(file.get(), lang_id, lines);
    }
    return media_file_info_from_lines(lines, menu_title);
}

void pad_machine_paths(media_file_info& item, int machine_count) {
    // Example: paths {a} with 3 machines become {a, a, a}; no paths give three empty strings; a
    // list already long enough is left unchanged.
    const std::string first = item.file_paths.empty() ? std::string() : item.file_paths.front();
    while (int(item.file_paths.size()) < machine_count) item.file_paths.push_back(first);
}

std::optional<media_file_info> make_media_menu_item(const std::string& path, const std::string& lang_id,
                                                    std::string& menu_title) {
    // Always holds a value; a failure arrives as the thrown exception, not as an empty optional.
    return parse_media_file_info(path, lang_id, menu_title);
}

void open_media_file(const std::string& name) {
    media_file_info item;
    try {
        std::string menu_title;
        item = parse_media_file_info(make_path(directories[DIR_MEDIA], name), current_lang_id(), menu_title);
    } catch (const std::exception& e) {
        report_running_command_problem(printable_text(e.what(), 400) + "; nothing is shown");
        return;
    }
    if (current_machine_role() == machine_role::controller) pad_machine_paths(item, server_count);
    const command_source* source = running_command_source();
    // The asker lives through exec_command, so a line about an item that shows nothing names the
    // script line, or OpenMediaFile with the name when there is no command source.
    const media_asker asker(source ? source->file + ":" + std::to_string(source->line) + ": " + source->text
                                   : "OpenMediaFile(" + printable_text(name, 400) + ")");
    exec_command(COMMAND_SHOW_MEDIA_ITEM, item);
}

void show_media_item(const media_file_info& item) {
    show_media(item);
}
