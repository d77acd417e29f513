/*
 * Do-nothing defaults for the start-up loaders named in loading_services.h. Each is weak, so a
 * strong definition of the same name anywhere in the link takes its place, and only then does a
 * call load anything. The parameters are ignored: no path is opened, no directory is read, and a
 * FILE* stream is neither read nor moved.
 */
#include "app/loading_services.h"

// Their owners are not built yet, so these load nothing; weak, so that tests may record the calls.
[[gnu::weak]] void init_fixed_view_point() {}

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

// With these star readers nothing is read, and the octree default builds nothing either.
[[gnu::weak]] void load_hip_stars(FILE*) {}
[[gnu::weak]] void load_text_stars(FILE*) {}
[[gnu::weak]] void build_star_octree() {}
[[gnu::weak]] void load_exoplanet_host_list(const std::string&) {}
[[gnu::weak]] void load_s_stars(const directory_slot&) {}
[[gnu::weak]] void load_ref_angles(const std::string&) {}
[[gnu::weak]] void init_fast_pow() {}
[[gnu::weak]] void load_globular_clusters(const directory_slot&) {}
[[gnu::weak]] void generate_cluster_star_offsets() {}
[[gnu::weak]] void load_gc_model(const directory_slot&) {}
[[gnu::weak]] void load_keso_objects(const directory_slot&) {}
[[gnu::weak]] void add_our_galaxy_object() {}
[[gnu::weak]] void load_our_galaxy_model(const directory_slot&) {}
[[gnu::weak]] void load_nearby_galaxies(const directory_slot&) {}
[[gnu::weak]] void init_halo_particle_sets() {}
[[gnu::weak]] void load_sdss_galaxies(const directory_slot&) {}
// The one default with a result, 0, which is also what load_all_data is declared to return when a
// minor-body catalogue is missing.
[[gnu::weak]] int load_sdss_qsos(const directory_slot&) {
    return 0;
}
[[gnu::weak]] void load_gaia_mw_map(const directory_slot&) {}
[[gnu::weak]] void load_halpha_map(const directory_slot&) {}

[[gnu::weak]] void init_planet_atmospheres() {}
[[gnu::weak]] void load_emmap(const std::string&) {}
[[gnu::weak]] void load_topography(const directory_slot&) {}
[[gnu::weak]] void link_planet_places_and_topography() {}
[[gnu::weak]] void link_satellite_places_and_topography() {}
[[gnu::weak]] void load_eclipse_settings(const std::string&) {}

[[gnu::weak]] void load_constellation_illustrations(const directory_slot&) {}
// Registers no scale-line objects for any base name or object kind.
[[gnu::weak]] void create_scale_lines(const std::string&, int) {}
