#include "scene/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void set_current_location() {}
[[gnu::weak]] void init_fixed_view_point() {}
[[gnu::weak]] void load_location_file(const std::string&, const std::string&) {}
[[gnu::weak]] void set_landing_site(const std::string&) {}
[[gnu::weak]] void land_at_lonlat(float, float) {}
[[gnu::weak]] void draw_planet_entry(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_satellite_entry(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_small_object(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_small_object_point(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_oort_cloud(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_star(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_s_star(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_black_hole_lensing(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_globular_cluster(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_keso_objects(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_milky_way_inside(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_galaxy_image(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_galaxy_point(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_object_subtitle(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void landing_init() {}
[[gnu::weak]] void set_landing_site_to_default() {}
[[gnu::weak]] bool target_is_planet() {
    return false;
}
[[gnu::weak]] double target_radius_m() {
    return 0;
}
[[gnu::weak]] double target_distance_m() {
    return 0;
}
[[gnu::weak]] vector2<float> surface_point_below_camera() {
    return {};
}
[[gnu::weak]] float target_pole_angle() {
    return 0;
}
[[gnu::weak]] quaternion<double> landing_view_orientation() {
    return {};
}
[[gnu::weak]] int picked_object() {
    return -1;
}
