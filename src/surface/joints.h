#pragma once
// What the rest of the system calls of the surfaces and atmospheres (loaders, the sky-shell work of
// the thread pool).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <string>

#include "core/vector.h"
#include "formats/paths.h"
#include "solar/earth_detail_textures.h"

struct kvl_draw_struct;

void free_emission_map();
void atmosphere_work_callback(void* context);
void* atmosphere_work_context();
// The pool's work object of the sky shell, once the shell has made it (null: the caller computes).
struct thread_pool_work;
void set_atmosphere_work(thread_pool_work* work);
// Planet surfaces, atmospheres and eclipses.
void init_planet_atmospheres();
void load_emmap(const std::string& path);
void load_topography(const directory_slot& data);
void link_planet_places_and_topography();
void link_satellite_places_and_topography();
// Planet surfaces: the Earth's topography patch grid given its base texture, and a patch's detail
// texture on its levels from 4 up (row and column clamped to the grid).
void set_topography_base_texture(TopoSphere* earth, unsigned texture);
void set_topography_patch_detail(TopoSphere* earth, int row, int column, unsigned texture,
                                 const texture_window& window);
// Program start and modes.
// Every topography sphere takes the relief factor of the TOPO_ZOOM value.
void set_topography_relief(float factor);
// The day and night skyline slots emptied, a reload pending.
void reset_skyline_slots();
// Landing sites: both skyline slots set (file names, heights and azimuths in degrees); the skylines
// of the nearest site whose area holds the point (degrees) chosen.
void set_skylines(const std::string& day, const std::string& night, float day_height, float night_height,
                  float day_azimuth, float night_azimuth);
void set_skyline(float longitude, float latitude);
// Planet surfaces: what the planet drawer asks of them (solar/planet_surface_services.h). The shaded
// drawers answer false while they draw nothing, and the plain globe is drawn instead.
struct body_shading;
struct kvl_draw_struct;
struct particle_ring;
void draw_topography_lod(TopoSphere* topography, const kvl_draw_struct& context, int detail);
bool has_atmosphere(int index);
void draw_atmosphere_shell(int index, bool second_term);
vector3<float> calc_attenuation_to_point(const vector3<double>& camera, const vector3<double>& body,
                                         const vector3<double>& sun, double radius_m, double scale_height_m,
                                         double density, int samples);
int topography_height_at(TopoSphere* topography, double longitude, double latitude);
// Planetarium ground: the day and night skylines crossfaded by the Sun's altitude (radians) at the
// ground's opacity; nothing while neither slot has a texture.
void draw_skylines(float sun_altitude, float opacity);
// Planetarium sky: the atmosphere's colour over the scene for an observer on the Earth; the linear
// sky colour toward a unit direction (scene axes), false without the Earth's atmosphere entry; and
// whether an occulter's penumbra reaches a target (positions in parsecs, radii in km).
void draw_sky_from_ground(const kvl_draw_struct& draw, double radius);
bool planetarium_sky_color(const kvl_draw_struct& draw, const vector3<double>& direction, float rgb[3]);
bool penumbra_reaches_target(const vector3<double>& occulter, double occulter_radius,
                             const vector3<double>& source, double source_radius, const vector3<double>& target,
                             double target_radius);
// Planetarium bodies: the Earth's atmosphere record, the sky's colour and the extinction along a line
// of sight, the covered fraction of one disc by another, and the shadows and shaded sphere of the
// bodies seen from the ground (solar/planetarium_sky_services.h).
struct atmosphere_record;
bool get_body_atmosphere(int body, atmosphere_record& out);
bool planetarium_scattered_light(const kvl_draw_struct& draw, const vector3<double>& u, float intensity,
                                 float second, float rgb[3]);
vector3<float> calc_path_extinction(const vector3<double>& observer_m, const vector3<double>& u,
                                    const atmosphere_record& atmosphere, int steps, float factor);
double disc_overlap_fraction(double ratio, double separation);
