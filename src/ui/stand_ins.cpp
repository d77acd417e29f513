#include "ui/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void build_menu_bar() {}
[[gnu::weak]] void show_menu_bar(window_handle, bool) {}
[[gnu::weak]] int menu_bar_height() {
    return 0;
}
[[gnu::weak]] void destroy_menus() {}
[[gnu::weak]] void update_landing_menu_item(const std::string&) {}
[[gnu::weak]] bool on_menu_command(window_handle, int) {
    return false;
}
[[gnu::weak]] void on_left_button_down(int, int, int, int) {}
[[gnu::weak]] void on_left_button_up(int, int, int, int) {}
[[gnu::weak]] void on_right_button_down(int, int, int, int) {}
[[gnu::weak]] void on_right_button_up(int, int, int, int) {}
