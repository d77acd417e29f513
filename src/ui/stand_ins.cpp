#include "ui/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void on_left_button_down(int, int, int, int) {}
[[gnu::weak]] void on_left_button_up(int, int, int, int) {}
[[gnu::weak]] void on_right_button_down(int, int, int, int) {}
[[gnu::weak]] void on_right_button_up(int, int, int, int) {}
[[gnu::weak]] std::string current_menu_key() {
    return {};
}
[[gnu::weak]] void open_menu_by_key(const std::string&) {}
[[gnu::weak]] void start_menu_submode() {}
[[gnu::weak]] void clear_menu_state_stack() {}
[[gnu::weak]] void select_menu_item(int) {}
[[gnu::weak]] void open_child_menu() {}
[[gnu::weak]] int menu_state_depth() {
    return 0;
}
[[gnu::weak]] void pop_menu_state() {}
[[gnu::weak]] bool gamepad_buttons_menu(const gamepad_state&) {
    return false;
}
[[gnu::weak]] void menu_step_media(int) {}
