#include "solar/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void rebuild_small_object_name_labels() {}
[[gnu::weak]] void draw_sun_name(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_planet_name(const kvl_draw_struct&, int) {}
[[gnu::weak]] void draw_moon_name(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_satellite_name(const kvl_draw_struct&, int, double) {}
