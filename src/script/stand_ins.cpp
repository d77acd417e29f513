#include "script/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void exec_mode_option(int, int) {}
[[gnu::weak]] void set_ui_string(std::string_view, std::string_view) {}
[[gnu::weak]] void insert_selection_key(const std::string&) {}
[[gnu::weak]] void update_selection_flags() {}
[[gnu::weak]] bool is_selected(const std::string&) {
    return false;
}
[[gnu::weak]] void cache_image_popup_switch() {}
[[gnu::weak]] void set_switch_bit(int, bool) {}
[[gnu::weak]] bool is_switch_on(int) {
    return false;
}
[[gnu::weak]] void toggle_switch_bit(int) {}
[[gnu::weak]] void broadcast_switch_bits() {}
[[gnu::weak]] bool is_star_label_switch(int) {
    return false;
}
[[gnu::weak]] void step_animations() {}
[[gnu::weak]] bool sequence_running() {
    return false;
}
[[gnu::weak]] bool sequence_advance() {
    return false;
}
[[gnu::weak]] void start_sequence_item() {}
[[gnu::weak]] void forget_running_sequence() {}
