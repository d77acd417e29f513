#include "scene/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void set_current_location() {}
[[gnu::weak]] void reset_view_target() {}
[[gnu::weak]] void landing_takeoff() {}
[[gnu::weak]] void init_fixed_view_point() {}
[[gnu::weak]] void load_location_file(const std::string&, const std::string&) {}
[[gnu::weak]] void set_landing_site(const std::string&) {}
[[gnu::weak]] void change_target(int) {}
[[gnu::weak]] void start_view_target_change(int) {}
[[gnu::weak]] void land_at_lonlat(float, float) {}
[[gnu::weak]] void cmd_set_planetarium_view(const std::vector<std::string>&) {}
