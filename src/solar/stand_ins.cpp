#include "solar/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] std::vector<std::string> spacecraft_keys() {
    return {};
}
[[gnu::weak]] void init_floating_object() {}
[[gnu::weak]] void init_sun_object() {}
[[gnu::weak]] void load_sun_trajectory(const std::string&) {}
[[gnu::weak]] void load_planet_trajectories() {}
[[gnu::weak]] void load_planets() {}
[[gnu::weak]] void normalise_planet_elements() {}
[[gnu::weak]] void init_planet_orbits() {}
[[gnu::weak]] void load_satellites(const directory_slot&) {}
[[gnu::weak]] void init_satellite_orbits() {}
[[gnu::weak]] void load_small_object_models(FILE*) {}
[[gnu::weak]] void load_small_objects(FILE*) {}
[[gnu::weak]] void load_ryugu_trajectory(const std::string&) {}
[[gnu::weak]] void generate_oort_particles() {}
[[gnu::weak]] void init_oort_cloud() {}
[[gnu::weak]] void load_spacecraft_list() {}
[[gnu::weak]] void add_spacecraft_labels() {}
[[gnu::weak]] void load_saturn_ring_textures() {}
[[gnu::weak]] void load_solar_system_textures() {}
[[gnu::weak]] void apply_zoom_mode() {}
[[gnu::weak]] void load_spacecraft_names(const directory_slot&, const std::string&, const std::string&) {}
[[gnu::weak]] void rebuild_small_object_name_labels() {}
[[gnu::weak]] void remove_small_object_orbits() {}
[[gnu::weak]] void build_small_object_orbits() {}
