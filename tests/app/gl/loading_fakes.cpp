#include "loading_fakes.h"

#include <cstdio>

#include "app/loading_services.h"
#include "app/shell_services.h"
#include "app/splash.h"
#include "support/seam_fakes.h"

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

namespace {

void fake_init_fixed_view_point() {
    record_loader("init_fixed_view_point");
}
void fake_init_floating_object() {
    record_loader("init_floating_object");
}
void fake_init_sun_object() {
    record_loader("init_sun_object");
}
void fake_load_sun_trajectory(const std::string& path) {
    record_path("load_sun_trajectory", path);
}
void fake_load_planet_trajectories() {
    record_loader("load_planet_trajectories");
}
void fake_load_planets() {
    record_loader("load_planets");
}
void fake_normalise_planet_elements() {
    record_loader("normalise_planet_elements");
}
void fake_init_planet_orbits() {
    record_loader("init_planet_orbits");
}
bool fake_load_satellites(const directory_slot& data) {
    record_slot("load_satellites", data);
    return true;
}
void fake_init_satellite_orbits() {
    record_loader("init_satellite_orbits");
}
void fake_load_small_object_models(FILE* file) {
    record_file("load_small_object_models", file);
}
void fake_load_small_objects(FILE* file) {
    record_file("load_small_objects", file);
}
void fake_load_ryugu_trajectory(const std::string& path) {
    record_path("load_ryugu_trajectory", path);
}
void fake_generate_oort_particles() {
    record_loader("generate_oort_particles");
}
void fake_init_oort_cloud() {
    record_loader("init_oort_cloud");
}
void fake_load_spacecraft_list() {
    record_loader("load_spacecraft_list");
}
void fake_add_spacecraft_labels() {
    record_loader("add_spacecraft_labels");
}

int fake_load_hip_stars(FILE* file) {
    record_file("load_hip_stars", file);
    return 0;
}
void fake_load_text_stars(FILE* file) {
    record_file("load_text_stars", file);
}
void fake_build_star_octree() {
    record_loader("build_star_octree");
}
void fake_load_exoplanet_host_list(const std::string& path) {
    record_path("load_exoplanet_host_list", path);
}
void fake_load_s_stars(const directory_slot& data) {
    record_slot("load_s_stars", data);
}
void fake_load_ref_angles(const std::string& path) {
    record_path("load_ref_angles", path);
}
void fake_init_fast_pow() {
    record_loader("init_fast_pow");
}
void fake_load_globular_clusters(const directory_slot& data) {
    record_slot("load_globular_clusters", data);
}
void fake_generate_cluster_star_offsets() {
    record_loader("generate_cluster_star_offsets");
}
void fake_load_gc_model(const directory_slot& data) {
    record_slot("load_gc_model", data);
}
void fake_load_keso_objects(const directory_slot& data) {
    record_slot("load_keso_objects", data);
}
void fake_add_our_galaxy_object() {
    record_loader("add_our_galaxy_object");
}
void fake_load_our_galaxy_model(const directory_slot& data) {
    record_slot("load_our_galaxy_model", data);
}
void fake_load_nearby_galaxies(const directory_slot& data) {
    record_slot("load_nearby_galaxies", data);
}
void fake_init_halo_particle_sets() {
    record_loader("init_halo_particle_sets");
}
void fake_load_sdss_galaxies(const directory_slot& data) {
    record_slot("load_sdss_galaxies", data);
}
int fake_load_sdss_qsos(const directory_slot& data) {
    record_slot("load_sdss_qsos", data);
    return 42;
}
void fake_load_gaia_mw_map(const directory_slot& data) {
    record_slot("load_gaia_mw_map", data);
}
void fake_load_halpha_map(const directory_slot& data) {
    record_slot("load_halpha_map", data);
}

void fake_init_planet_atmospheres() {
    record_loader("init_planet_atmospheres");
}
void fake_load_emmap(const std::string& path) {
    record_path("load_emmap", path);
}
void fake_load_topography(const directory_slot& data) {
    record_slot("load_topography", data);
}
void fake_link_planet_places_and_topography() {
    record_loader("link_planet_places_and_topography");
}
void fake_link_satellite_places_and_topography() {
    record_loader("link_satellite_places_and_topography");
}
void fake_load_eclipse_settings(const std::string& path) {
    record_path("load_eclipse_settings", path);
}

void fake_load_constellation_illustrations(const directory_slot& data) {
    record_slot("load_constellation_illustrations", data);
}
void fake_create_scale_lines(const std::string& base_name, int object_kind) {
    record_loader("create_scale_lines " + base_name + " " + std::to_string(object_kind));
}

void fake_set_observer_orientation(const quaternion<double>& q) {
    record_loader("set_observer_orientation " + std::to_string(q.w) + " " + std::to_string(q.x) + " " +
                  std::to_string(q.y) + " " + std::to_string(q.z));
}

}  // namespace

void install_loading_fakes() {
    loader_calls.init_fixed_view_point = fake_init_fixed_view_point;
    loader_calls.init_floating_object = fake_init_floating_object;
    loader_calls.init_sun_object = fake_init_sun_object;
    loader_calls.load_sun_trajectory = fake_load_sun_trajectory;
    loader_calls.load_planet_trajectories = fake_load_planet_trajectories;
    loader_calls.load_planets = fake_load_planets;
    loader_calls.normalise_planet_elements = fake_normalise_planet_elements;
    loader_calls.init_planet_orbits = fake_init_planet_orbits;
    loader_calls.load_satellites = fake_load_satellites;
    loader_calls.init_satellite_orbits = fake_init_satellite_orbits;
    loader_calls.load_small_object_models = fake_load_small_object_models;
    loader_calls.load_small_objects = fake_load_small_objects;
    loader_calls.load_ryugu_trajectory = fake_load_ryugu_trajectory;
    loader_calls.generate_oort_particles = fake_generate_oort_particles;
    loader_calls.init_oort_cloud = fake_init_oort_cloud;
    loader_calls.load_spacecraft_list = fake_load_spacecraft_list;
    loader_calls.add_spacecraft_labels = fake_add_spacecraft_labels;
    loader_calls.load_hip_stars = fake_load_hip_stars;
    loader_calls.load_text_stars = fake_load_text_stars;
    loader_calls.build_star_octree = fake_build_star_octree;
    loader_calls.load_exoplanet_host_list = fake_load_exoplanet_host_list;
    loader_calls.load_s_stars = fake_load_s_stars;
    loader_calls.load_ref_angles = fake_load_ref_angles;
    loader_calls.init_fast_pow = fake_init_fast_pow;
    loader_calls.load_globular_clusters = fake_load_globular_clusters;
    loader_calls.generate_cluster_star_offsets = fake_generate_cluster_star_offsets;
    loader_calls.load_gc_model = fake_load_gc_model;
    loader_calls.load_keso_objects = fake_load_keso_objects;
    loader_calls.add_our_galaxy_object = fake_add_our_galaxy_object;
    loader_calls.load_our_galaxy_model = fake_load_our_galaxy_model;
    loader_calls.load_nearby_galaxies = fake_load_nearby_galaxies;
    loader_calls.init_halo_particle_sets = fake_init_halo_particle_sets;
    loader_calls.load_sdss_galaxies = fake_load_sdss_galaxies;
    loader_calls.load_sdss_qsos = fake_load_sdss_qsos;
    loader_calls.load_gaia_mw_map = fake_load_gaia_mw_map;
    loader_calls.load_halpha_map = fake_load_halpha_map;
    loader_calls.init_planet_atmospheres = fake_init_planet_atmospheres;
    loader_calls.load_emmap = fake_load_emmap;
    loader_calls.load_topography = fake_load_topography;
    loader_calls.link_planet_places_and_topography = fake_link_planet_places_and_topography;
    loader_calls.link_satellite_places_and_topography = fake_link_satellite_places_and_topography;
    loader_calls.load_eclipse_settings = fake_load_eclipse_settings;
    loader_calls.load_constellation_illustrations = fake_load_constellation_illustrations;
    loader_calls.create_scale_lines = fake_create_scale_lines;
    shell_calls.set_observer_orientation = fake_set_observer_orientation;
}

namespace {
const bool loading_fakes_installed = install_around_each_test(install_loading_fakes);
}  // namespace
