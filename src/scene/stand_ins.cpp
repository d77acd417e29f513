#include "scene/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] const frame_parameters* current_scene_state() {
    return nullptr;
}
[[gnu::weak]] void set_observer_orientation(const quaternion<double>&) {}
[[gnu::weak]] double current_scale() {
    return 1;
}
[[gnu::weak]] double previous_scale() {
    return 1;
}
[[gnu::weak]] void set_scale(double) {}
[[gnu::weak]] void set_scale_command(double) {}
[[gnu::weak]] void clear_scale_preset() {}
[[gnu::weak]] double object_view_distance(int) {
    return 0;
}
[[gnu::weak]] void set_current_location() {}
[[gnu::weak]] void reset_view_target() {}
[[gnu::weak]] void landing_takeoff() {}
[[gnu::weak]] void init_fixed_view_point() {}
[[gnu::weak]] double display_scale() {
    return 1;
}
[[gnu::weak]] void load_location_file(const std::string&, const std::string&) {}
[[gnu::weak]] void set_landing_site(const std::string&) {}
