#include "surface/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void free_emission_map() {}
[[gnu::weak]] void atmosphere_work_callback(void*) {}
[[gnu::weak]] void* atmosphere_work_context() {
    return nullptr;
}
[[gnu::weak]] void init_planet_atmospheres() {}
[[gnu::weak]] void load_emmap(const std::string&) {}
[[gnu::weak]] void load_topography(const directory_slot&) {}
[[gnu::weak]] void link_planet_places_and_topography() {}
[[gnu::weak]] void link_satellite_places_and_topography() {}
[[gnu::weak]] void load_eclipse_settings(const std::string&) {}
[[gnu::weak]] void set_topography_base_texture(TopoSphere*, unsigned) {}
[[gnu::weak]] void set_topography_patch_detail(TopoSphere*, int, int, unsigned, const texture_window&) {}
[[gnu::weak]] void set_topography_relief(float) {}
[[gnu::weak]] void reset_skyline_slots() {}
[[gnu::weak]] void set_skylines(const std::string&, const std::string&, float, float, float, float) {}
[[gnu::weak]] void set_skyline(float, float) {}
[[gnu::weak]] void draw_skylines(float, float) {}
[[gnu::weak]] void draw_sky_from_ground(const kvl_draw_struct&, double) {}
[[gnu::weak]] bool planetarium_sky_color(const kvl_draw_struct&, const vector3<double>&, float[3]) {
    return false;
}
[[gnu::weak]] bool penumbra_reaches_target(const vector3<double>&, double, const vector3<double>&, double,
                                     const vector3<double>&, double) {
    return false;
}
