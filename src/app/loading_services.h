#pragma once
// The loaders that the start-up loading calls, each owned by the subsystem of its data. A loader that
// takes the data directory joins its own file names to it; one that takes an open file reads it and
// leaves closing it to the caller. No result is examined but the quasars'.

#include <cstdio>
#include <string>

#include "formats/paths.h"

struct loading_services {
    // Scene model.
    void (*init_fixed_view_point)() = nullptr;
    // Solar-system bodies.
    void (*init_floating_object)() = nullptr;
    void (*init_sun_object)() = nullptr;
    void (*load_sun_trajectory)(const std::string& path) = nullptr;
    void (*load_planet_trajectories)() = nullptr;
    void (*load_planets)() = nullptr;
    void (*normalise_planet_elements)() = nullptr;
    void (*init_planet_orbits)() = nullptr;
    bool (*load_satellites)(const directory_slot& data) = nullptr;
    void (*init_satellite_orbits)() = nullptr;
    void (*load_small_object_models)(FILE* file) = nullptr;
    void (*load_small_objects)(FILE* file) = nullptr;
    void (*load_ryugu_trajectory)(const std::string& path) = nullptr;
    void (*generate_oort_particles)() = nullptr;
    void (*init_oort_cloud)() = nullptr;
    void (*load_spacecraft_list)() = nullptr;
    void (*add_spacecraft_labels)() = nullptr;
    // Stars, galaxy and deep sky.
    // The number of records skipped as no star.
    int (*load_hip_stars)(FILE* file) = nullptr;
    void (*load_text_stars)(FILE* file) = nullptr;
    void (*build_star_octree)() = nullptr;
    void (*load_exoplanet_host_list)(const std::string& path) = nullptr;
    void (*load_s_stars)(const directory_slot& data) = nullptr;
    void (*load_ref_angles)(const std::string& path) = nullptr;
    void (*init_fast_pow)() = nullptr;
    void (*load_globular_clusters)(const directory_slot& data) = nullptr;
    void (*generate_cluster_star_offsets)() = nullptr;
    void (*load_gc_model)(const directory_slot& data) = nullptr;
    void (*load_keso_objects)(const directory_slot& data) = nullptr;
    void (*add_our_galaxy_object)() = nullptr;
    void (*load_our_galaxy_model)(const directory_slot& data) = nullptr;
    void (*load_nearby_galaxies)(const directory_slot& data) = nullptr;
    void (*init_halo_particle_sets)() = nullptr;
    void (*load_sdss_galaxies)(const directory_slot& data) = nullptr;
    int (*load_sdss_qsos)(const directory_slot& data) = nullptr;
    void (*load_gaia_mw_map)(const directory_slot& data) = nullptr;
    void (*load_halpha_map)(const directory_slot& data) = nullptr;
    // Planet surfaces, atmospheres and eclipses.
    void (*init_planet_atmospheres)() = nullptr;
    void (*load_emmap)(const std::string& path) = nullptr;
    void (*load_topography)(const directory_slot& data) = nullptr;
    void (*link_planet_places_and_topography)() = nullptr;
    void (*link_satellite_places_and_topography)() = nullptr;
    void (*load_eclipse_settings)(const std::string& path) = nullptr;
    // Sky guides: the constellation figures, and one family of labelled scale lines registered as
    // objects of `object_kind`, named `base_name` and their step number.
    void (*load_constellation_illustrations)(const directory_slot& data) = nullptr;
    void (*create_scale_lines)(const std::string& base_name, int object_kind) = nullptr;
};

// Bound to the owners at start-up (app/joints.cpp); a test replaces entries for its own duration
// with seam_guard (core/seam.h).
extern loading_services loader_calls;
