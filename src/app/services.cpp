#include "app/services.h"

// Their owners are not built yet, so these do nothing; weak, so that tests may record the calls.
[[gnu::weak]] void set_window_rect(int, int, int, int) {}
[[gnu::weak]] void set_switch_bit(int, bool) {}
[[gnu::weak]] void set_initial_display_mode(int) {}
[[gnu::weak]] int current_display_mode() { return 0; }
[[gnu::weak]] void set_dome_master_config(const dome_master_config&) {}
[[gnu::weak]] void set_dome_projector_config(const dome_projector_config&) {}
[[gnu::weak]] void show_loading_message(std::string_view) {}
[[gnu::weak]] std::string ui_text(std::string_view key) { return std::string(key); }
