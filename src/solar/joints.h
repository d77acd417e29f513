#pragma once
// What the rest of the system calls of the solar-system bodies (loaders and textures).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <cstdio>
#include <string>
#include <vector>

#include "formats/paths.h"

// The key of every loaded spacecraft.
std::vector<std::string> spacecraft_keys();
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
// Solar-system bodies: the ring optical-depth and colour textures ("saturn_ring_tau.dat",
// "saturn_rings.png"); before the shader programs are built.
void load_saturn_ring_textures();
// Solar-system bodies: the Sun, planet, satellite, minor-body and ring textures.
void load_solar_system_textures();
// Program start and modes.
// Body magnifications and positions for the current ZOOM value.
void apply_zoom_mode();
// The names of one spacecraft definition file in the language `lang_id`.
void load_spacecraft_names(const directory_slot& directory, const std::string& file_name,
                           const std::string& lang_id);
void rebuild_small_object_name_labels();
// The orbit curves owned by minor bodies removed, and built again.
void remove_small_object_orbits();
void build_small_object_orbits();
