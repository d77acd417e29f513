#include "scene/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void set_scale_command(double) {}
[[gnu::weak]] void clear_scale_preset() {}
[[gnu::weak]] void set_current_location() {}
[[gnu::weak]] void reset_view_target() {}
[[gnu::weak]] void landing_takeoff() {}
[[gnu::weak]] void init_fixed_view_point() {}
[[gnu::weak]] void load_location_file(const std::string&, const std::string&) {}
[[gnu::weak]] void set_landing_site(const std::string&) {}
