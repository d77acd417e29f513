#pragma once
// What the rest of the system calls of the stars, the galaxy and the deep sky (loaders, textures,
// the galaxy work of the thread pool).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <cstdio>
#include <string>

#include "core/vector.h"
#include "formats/paths.h"

struct kvl_draw_struct;

// Stars, galaxy and deep sky.
void free_galaxy_sky_mesh();
void galaxy_work_callback(void* context);
void* galaxy_work_context();
// Stars, galaxy and deep sky.
// The records of the main catalogue skipped as no star (STAR_NOT_A_STAR), counted.
int load_hip_stars(FILE* file);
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
// Stars and deep sky: the star sprite textures, the Milky Way background of the current mode, the
// galactic-centre background and the CMB texture (the last two return their texture, 0 when missing).
void init_star_texture();
void init_s_star_sprite_texture();
void ensure_milkyway_texture();
unsigned load_galactic_center_background();
unsigned load_cmb_texture();
// Stars and deep sky: where the objects of the scene-object table stand (parsecs, world axes).
vector3<double> star_object_position(int star);
vector3<double> s_star_object_position(int star);
vector3<double> galactic_center_position();
vector3<float> globular_cluster_position(int cluster);
vector3<float> maser_source_position(int source);
vector3<float> nearby_galaxy_position(int galaxy);
// Stars and deep sky: a globular cluster's radius and a nearby galaxy's size (parsecs), 0 for none.
double globular_cluster_radius(int cluster);
double nearby_galaxy_size(int galaxy);
// Program start and modes.
// The Milky Way images are loaded again, for the MILKYWAY value, before the next draw.
void mark_milkyway_textures_stale();
void update_star_name_strings();
void rebuild_globular_cluster_name_labels();
void rebuild_galaxy_name_labels();
// Nearby galaxies: the per-frame billboard axes of galaxy i.
void set_galaxy_axes(int galaxy, const vector3<float>& right, const vector3<float>& up);
// Stars: the name keys of a star's label; bit 1 set when its first name is shown, bit 2 its second.
int star_label_names(int star, std::string& first, std::string& second);
// Space-view layers: the Milky Way seen from inside drawn at most once per view (its flag cleared
// at the start of the view), the Milky Way layer of the MILKYWAY mode, the quasar and distant-galaxy
// point clouds at a base point size, and the textures of the galactic-centre background and the CMB (0 for
// none).
void clear_milky_way_drawn_flag();
void draw_milkyway_layer(const kvl_draw_struct& context);
void draw_qso_point_cloud(const kvl_draw_struct& context, float base_size);
void draw_galaxy_point_cloud(const kvl_draw_struct& context, float base_size);
unsigned galactic_center_background_texture();
unsigned cmb_texture();
// Planetarium view: the star names and the star sprites of the visible-star list, and the sprite
// texture (0 for none).
void draw_star_names_planetarium(const kvl_draw_struct& context);
void draw_stars_planetarium(const kvl_draw_struct& context);
unsigned star_sprite_texture();
// Stars and deep sky: the thread-pool work the galaxy ray march runs on (none: on the caller).
struct thread_pool_work;
void set_galaxy_work(thread_pool_work* work);
