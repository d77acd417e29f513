/*
 * Weak definitions of scene hooks, each doing nothing and returning zero, an empty vector or
 * nothing. At link time, any strong definition of the same name replaces the weak one;
 * load_s_stars and update_s_star_positions in s_stars.cpp are such definitions. Callers can
 * therefore link and run whether or not a strong definition exists.
 */
#include "deepsky/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void free_galaxy_sky_mesh() {}
[[gnu::weak]] void load_s_stars(const directory_slot&) {}
[[gnu::weak]] void load_ref_angles(const std::string&) {}
[[gnu::weak]] void load_globular_clusters(const directory_slot&) {}
[[gnu::weak]] void generate_cluster_star_offsets() {}
[[gnu::weak]] void load_gc_model(const directory_slot&) {}
[[gnu::weak]] void load_keso_objects(const directory_slot&) {}
[[gnu::weak]] void add_our_galaxy_object() {}
[[gnu::weak]] unsigned load_galactic_center_background() {
    return 0;
}
[[gnu::weak]] vector3<double> s_star_object_position(int) {
    return {};
}
[[gnu::weak]] void update_s_star_positions(double) {}
[[gnu::weak]] vector3<double> galactic_center_position() {
    return {};
}
[[gnu::weak]] vector3<float> globular_cluster_position(int) {
    return {};
}
[[gnu::weak]] vector3<float> maser_source_position(int) {
    return {};
}
[[gnu::weak]] double globular_cluster_radius(int) {
    return 0;
}
[[gnu::weak]] void rebuild_globular_cluster_name_labels() {}
[[gnu::weak]] void clear_milky_way_drawn_flag() {}
[[gnu::weak]] unsigned galactic_center_background_texture() {
    return 0;
}
