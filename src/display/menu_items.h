#pragma once
// One line of a menu group made into a resolved menu item, or nothing when it does not resolve.
#include <optional>
#include <string>

#include "display/onscreen_menus.h"
#include "formats/key_value_groups.h"

// `menu` receives the media index of an image item; an item made from a media file appends to the
// media list and sets the title's UI string.
// Nothing, and what the line was meant to name in `problem` when given, for a line that resolves to
// no item.
std::optional<menu_item2> make_menu_item(const key_value& line, const std::string& lang_id, menu2& menu,
                                         std::string* problem = nullptr);
