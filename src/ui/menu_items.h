#pragma once
// One line of a menu group made into a resolved menu item, or nothing when it does not resolve.
#include <optional>
#include <string>

#include "formats/key_value_groups.h"
#include "ui/onscreen_menus.h"

// The media reader of the display subsystem, bound at start-up (app/joints.cpp); a test replaces it
// with seam_guard (core/seam.h). Unbound, a media line makes no item.
struct menu_build_services {
    // The media item of a menu line, its menu title in `menu_title`; nothing (or an exception) when
    // the media definition at `path` cannot be read.
    std::optional<media_file_info> (*make_media_menu_item)(const std::string& path, const std::string& lang_id,
                                                           std::string& menu_title) = nullptr;
};
extern menu_build_services menu_build_calls;

// `menu` receives the media index of an image item; an item made from a media file appends to the
// media list and sets the title's UI string.
std::optional<menu_item2> make_menu_item(const key_value& line, const std::string& lang_id, menu2& menu);
