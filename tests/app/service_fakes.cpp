#include "service_fakes.h"

#include "app/services.h"

recorded_services recorded;

void set_window_rect(int x, int y, int width, int height) {
    recorded.window_rects.push_back({x, y, width, height});
}
void set_switch_bit(int switch_id, bool on) {
    recorded.switch_bits.emplace_back(switch_id, on);
}
void set_initial_display_mode(int display_mode) {
    recorded.display_modes.push_back(display_mode);
}
void set_dome_master_config(const dome_master_config& config) {
    recorded.dome_masters.push_back(config);
}
void set_dome_projector_config(const dome_projector_config& config) {
    recorded.dome_projectors.push_back(config);
}
