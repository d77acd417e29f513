#include "loading_fakes.h"

#include <cstdio>

#include "app/loading_services.h"
#include "app/services.h"
#include "app/splash.h"

std::vector<std::string> loading_calls;

namespace {

void record_loader(const std::string& call) {
    loading_calls.push_back(call + " | " + loading_message());
}

// The path below the data directory, which the tests set.
std::string data_name(const std::string& path) {
    const std::string& data = directories[DIR_DATA].directory;
    return path.starts_with(data) ? path.substr(data.size()) : "outside: " + path;
}

std::string first_line(FILE* file) {
    char line[128] = {};
    if (!std::fgets(line, sizeof line, file)) return "(empty)";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void record_path(const char* name, const std::string& path) {
    record_loader(std::string(name) + " " + data_name(path));
}
void record_slot(const char* name, const directory_slot& slot) {
    record_loader(std::string(name) +
                  (slot.directory == directories[DIR_DATA].directory ? " data" : " other"));
}
void record_file(const char* name, FILE* file) {
    record_loader(std::string(name) + " " + first_line(file));
}

}  // namespace

void init_fixed_view_point() {
    record_loader("init_fixed_view_point");
}
void init_floating_object() {
    record_loader("init_floating_object");
}
void init_sun_object() {
    record_loader("init_sun_object");
}
void load_sun_trajectory(const std::string& path) {
    record_path("load_sun_trajectory", path);
}
void load_planet_trajectories() {
    record_loader("load_planet_trajectories");
}
void load_planets() {
    record_loader("load_planets");
}
void normalise_planet_elements() {
    record_loader("normalise_planet_elements");
}
void init_planet_orbits() {
    record_loader("init_planet_orbits");
}
void load_satellites(const directory_slot& data) {
    record_slot("load_satellites", data);
}
void init_satellite_orbits() {
    record_loader("init_satellite_orbits");
}
void load_small_object_models(FILE* file) {
    record_file("load_small_object_models", file);
}
void load_small_objects(FILE* file) {
    record_file("load_small_objects", file);
}
void load_ryugu_trajectory(const std::string& path) {
    record_path("load_ryugu_trajectory", path);
}
void generate_oort_particles() {
    record_loader("generate_oort_particles");
}
void init_oort_cloud() {
    record_loader("init_oort_cloud");
}
void load_spacecraft_list() {
    record_loader("load_spacecraft_list");
}
void add_spacecraft_labels() {
    record_loader("add_spacecraft_labels");
}

void load_hip_stars(FILE* file) {
    record_file("load_hip_stars", file);
}
void load_text_stars(FILE* file) {
    record_file("load_text_stars", file);
}
void build_star_octree() {
    record_loader("build_star_octree");
}
void load_exoplanet_host_list(const std::string& path) {
    record_path("load_exoplanet_host_list", path);
}
void load_s_stars(const directory_slot& data) {
    record_slot("load_s_stars", data);
}
void load_ref_angles(const std::string& path) {
    record_path("load_ref_angles", path);
}
void init_fast_pow() {
    record_loader("init_fast_pow");
}
void load_globular_clusters(const directory_slot& data) {
    record_slot("load_globular_clusters", data);
}
void generate_cluster_star_offsets() {
    record_loader("generate_cluster_star_offsets");
}
void load_gc_model(const directory_slot& data) {
    record_slot("load_gc_model", data);
}
void load_keso_objects(const directory_slot& data) {
    record_slot("load_keso_objects", data);
}
void add_our_galaxy_object() {
    record_loader("add_our_galaxy_object");
}
void load_our_galaxy_model(const directory_slot& data) {
    record_slot("load_our_galaxy_model", data);
}
void load_nearby_galaxies(const directory_slot& data) {
    record_slot("load_nearby_galaxies", data);
}
void init_halo_particle_sets() {
    record_loader("init_halo_particle_sets");
}
void load_sdss_galaxies(const directory_slot& data) {
    record_slot("load_sdss_galaxies", data);
}
int load_sdss_qsos(const directory_slot& data) {
    record_slot("load_sdss_qsos", data);
    return 42;
}
void load_gaia_mw_map(const directory_slot& data) {
    record_slot("load_gaia_mw_map", data);
}
void load_halpha_map(const directory_slot& data) {
    record_slot("load_halpha_map", data);
}

void init_planet_atmospheres() {
    record_loader("init_planet_atmospheres");
}
void load_emmap(const std::string& path) {
    record_path("load_emmap", path);
}
void load_topography(const directory_slot& data) {
    record_slot("load_topography", data);
}
void link_planet_places_and_topography() {
    record_loader("link_planet_places_and_topography");
}
void link_satellite_places_and_topography() {
    record_loader("link_satellite_places_and_topography");
}
void load_eclipse_settings(const std::string& path) {
    record_path("load_eclipse_settings", path);
}

void load_constellation_illustrations(const directory_slot& data) {
    record_slot("load_constellation_illustrations", data);
}
void create_scale_lines(const std::string& base_name, int object_kind) {
    record_loader("create_scale_lines " + base_name + " " + std::to_string(object_kind));
}

void set_observer_orientation(const quaternion<double>& q) {
    record_loader("set_observer_orientation " + std::to_string(q.w) + " " + std::to_string(q.x) + " " +
                  std::to_string(q.y) + " " + std::to_string(q.z));
}
