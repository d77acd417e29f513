#pragma once
// A menu item of a kind, its text key, id and parameter, for the menus tests build by hand.
#include <string>

#include "display/onscreen_menus.h"

inline menu_item2 make_menu_item(int kind, const std::string& text_key, int id = 0, int param = 0) {
    menu_item2 i;
    i.kind = kind;
    i.text_key = text_key;
    i.id = id;
    i.param = param;
    return i;
}
