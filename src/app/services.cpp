#include "app/services.h"

// Their owners are not built yet, so these do nothing; weak, so that tests may record the calls.
[[gnu::weak]] void set_window_rect(int, int, int, int) {}
[[gnu::weak]] void set_switch_bit(int, bool) {}
[[gnu::weak]] void set_initial_display_mode(int) {}
[[gnu::weak]] int current_display_mode() { return 0; }
[[gnu::weak]] void set_dome_master_config(const dome_master_config&) {}
[[gnu::weak]] void set_dome_projector_config(const dome_projector_config&) {}
[[gnu::weak]] void resolve_label_colors() {}
[[gnu::weak]] void show_loading_message(std::string_view) {}
[[gnu::weak]] int get_mode(int) {
    return 0;
}
[[gnu::weak]] bool set_mode_if_valid(int, int) {
    return false;
}
[[gnu::weak]] void exec_int_command(int, int) {}
[[gnu::weak]] void exec_string_command(int, const std::string&) {}
[[gnu::weak]] void exec_string_list_command(int, const std::vector<std::string>&) {}
[[gnu::weak]] void set_ui_string(std::string_view, std::string_view) {}
[[gnu::weak]] void insert_selection_key(const std::string&) {}
[[gnu::weak]] std::atomic<bool> render_in_progress{false};
[[gnu::weak]] std::vector<std::string> spacecraft_keys() {
    return {};
}
[[gnu::weak]] void append_to_send_queue(const std::vector<uint8_t>&) {}
