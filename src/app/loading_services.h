#pragma once
// The loaders that the start-up loading calls, each defined once by the subsystem that owns its data;
// loading_services.cpp holds the stand-ins of those whose owner does not exist yet. A loader that
// takes the data directory joins its own file names to it; one that takes an open file reads it and
// leaves closing it to the caller. No result is examined but the quasars'.
#include <cstdio>
#include <string>

#include "app/paths.h"

// Scene model.
void init_fixed_view_point();

// Solar-system bodies.
void init_floating_object();
void init_sun_object();
void load_sun_trajectory(const std::string& path);
void load_planet_trajectories();
void load_planets();
void normalise_planet_elements();
void init_planet_orbits();
void load_satellites(const directory_slot& data);
void init_satellite_orbits();
void load_small_object_models(FILE* file);
void load_small_objects(FILE* file);
void load_ryugu_trajectory(const std::string& path);
void generate_oort_particles();
void init_oort_cloud();
void load_spacecraft_list();
void add_spacecraft_labels();

// Stars, galaxy and deep sky.
void load_hip_stars(FILE* file);
void load_text_stars(FILE* file);
void build_star_octree();
void load_exoplanet_host_list(const std::string& path);
void load_s_stars(const directory_slot& data);
void load_ref_angles(const std::string& path);
void init_fast_pow();
void load_globular_clusters(const directory_slot& data);
void generate_cluster_star_offsets();
void load_gc_model(const directory_slot& data);
void load_keso_objects(const directory_slot& data);
void add_our_galaxy_object();
void load_our_galaxy_model(const directory_slot& data);
void load_nearby_galaxies(const directory_slot& data);
void init_halo_particle_sets();
void load_sdss_galaxies(const directory_slot& data);
int load_sdss_qsos(const directory_slot& data);
void load_gaia_mw_map(const directory_slot& data);
void load_halpha_map(const directory_slot& data);

// Planet surfaces, atmospheres and eclipses.
void init_planet_atmospheres();
void load_emmap(const std::string& path);
void load_topography(const directory_slot& data);
void link_planet_places_and_topography();
void link_satellite_places_and_topography();
void load_eclipse_settings(const std::string& path);

// Sky guides: the constellation figures, and one family of labelled scale lines registered as
// objects of `object_kind`, named `base_name` and their step number.
void load_constellation_illustrations(const directory_slot& data);
void create_scale_lines(const std::string& base_name, int object_kind);
