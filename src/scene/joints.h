#pragma once
// What the rest of the system calls of the scene model (frame state, scale, navigation, locations).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <string>
#include <vector>

#include "core/quaternion.h"
#include "core/vector.h"

// Solar-system bodies, surfaces and atmospheres.
void set_current_location();
// Scene model.
void init_fixed_view_point();
// Program start.
// One JSON location file read into the landing-site list.
void load_location_file(const std::string& path, const std::string& lang_id);
// The landing site of that key made current.
void set_landing_site(const std::string& key);
// A copy of the current landing location at this longitude and latitude (degrees) made current.
void land_at_lonlat(float longitude, float latitude);
// Drawers of the draw-list entries (Sun, planets, bodies, stars, deep sky, labels, subtitles): each
// gets the view, the entry's scene-object index, the entry and the state-reset flag.
struct kvl_draw_struct;
struct kvl_object;
void draw_planet_entry(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_satellite_entry(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_small_object(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_small_object_point(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_oort_cloud(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_star(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_s_star(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_black_hole_lensing(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_globular_cluster(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_keso_objects(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_milky_way_inside(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_galaxy_image(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_galaxy_point(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_object_subtitle(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
// The landing location's start-up set-up, and the default landing site made current.
void landing_init();
void set_landing_site_to_default();
// Landing and take-off: whether the target is a planet; its radius at the current ZOOM row's
// magnification and its distance from the camera, metres; the surface point below the camera
// (longitude, latitude in degrees); the pole angle seen from the camera (degrees); the camera
// orientation that looks at the landing location as the planetarium view does.
bool target_is_planet();
double target_radius_m();
double target_distance_m();
vector2<float> surface_point_below_camera();
float target_pole_angle();
quaternion<double> landing_view_orientation();
// Picking: the object of the information window; -1 for none.
int picked_object();
