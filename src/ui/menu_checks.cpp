/*
 * Sets the enabled state and check marks of menu items just before a menu opens, from the current
 * modes, switch bits, spacecraft selection and language. Each item is addressed by id, so every id
 * list is applied to whatever menu is opening; ids absent from it are passed on.
 */
#include <vector>

#include "display/menu_keyword_tables.h"
#include "formats/modes.h"
#include "gfx/gl_context_setup.h"
#include "gfx/languages.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "script/switches.h"
#include "solar/spacecraft.h"
#include "ui/menu_bar.h"

namespace {

// These three items need frame-buffer objects.
bool needs_frame_buffers(int id) {
    return id == MENU_ID_SAVE_IMAGE_AT_SIZE || id == MENU_ID_DOME_MASTER || id == MENU_ID_EQUIRECTANGULAR;
}

void check_objects(menu_handle menu, const std::map<int, std::string>& rows, int mode) {
    const int current = get_mode(mode);
    for (const auto& [id, key] : rows) check_menu_item(menu, id, find_object_index(key) == current);
}

}  // namespace

void on_init_menu_popup(menu_handle menu) {
    const bool frame_buffers = fbo_supported;
    for (const int id : {MENU_ID_SAVE_IMAGE_AT_SIZE, MENU_ID_DOME_MASTER, MENU_ID_EQUIRECTANGULAR})
        enable_menu_item(menu, id, frame_buffers);
    for (const auto& [id, switch_id] : menu_bar_switches())
        check_menu_item(menu, id, is_switch_on(switch_id));
    // Without frame buffers, the options of those three items keep their check marks untouched;
    // they are greyed just above.
    for (const auto& [id, option] : menu_bar_options())
        if (frame_buffers || !needs_frame_buffers(id))
            check_menu_item(menu, id, get_mode(option.mode) == option.value);
    check_objects(menu, menu_bar_targets(), TARGET);
    check_objects(menu, menu_bar_view_targets(), VIEW_TARGET);
    const std::vector<std::string> keys = spacecraft_keys();
    // Capped at the id room, so only the first 97 spacecraft get a select item, matching the ids
    // the bar hands out.
    for (size_t n = 0; n < keys.size() && n < size_t(SPACECRAFT_SELECT_ID_ROOM); ++n)
        check_menu_item(menu, SPACECRAFT_SELECT_ID_BASE + int(n), is_selected(keys[n]));
    const int language = get_mode(LANGUAGE);
    // Language n is item 1000 + n, so language 2 checks id 1002.
    for (int n = 0; n < language_count(); ++n) check_menu_item(menu, LANGUAGE_ID_BASE + n, n == language);
}
