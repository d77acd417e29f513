#pragma once
// The planetarium view's solar-system bodies: the Sun, planets and satellites collected with their
// distances from the view camera, drawn farthest first, the body the observer stands on left out.
// Collecting the planets also fills, per planet, what the sky drawers need: its apparent direction,
// angular size, point-of-light size and how much the daylight sky washes out its label.
// Main thread, inside the frame, under the scene lock.
#include <cstdint>
#include <vector>

#include "core/vector.h"
#include "gfx/kvl_draw_struct.h"

struct plnt_obj_z {
    int32_t kind = 0;     // object kind: 2 Sun, 3 planet, 4 satellite
    int32_t index = -1;   // planet or satellite index, -1 for the Sun
    double distance = 0;  // from the view camera, parsecs
};

struct planet_view_record {
    bool icon = false;         // the point of light shows the planet better than its disc
    vector3<double> position;  // light-time position with CALC_ABERRATION on
    vector3<double> from_camera;
    double radius = 0;                  // angular, radians
    vector3<double> relative_position;  // unit direction, aberrated
    double icon_size = 0;               // 0 when too faint
    float label_fade = 1;
    float reserved = 0;
};

inline constexpr int PLANETARIUM_PLANETS = 9;
extern planet_view_record planet_view_info[PLANETARIUM_PLANETS];
extern std::vector<plnt_obj_z> planetarium_object_list;

void add_sun_to_planetarium_list(std::vector<plnt_obj_z>& list, const kvl_draw_struct& draw);
// Planets first..last (inclusive): every record of the range filled, the displayed planets appended.
void collect_planetarium_objects(std::vector<plnt_obj_z>& list, const kvl_draw_struct& draw, int first,
                                 int last);
void add_satellite_to_planetarium_list(int satellite, std::vector<plnt_obj_z>& list,
                                       const kvl_draw_struct& draw);
// Farthest first.
void sort_planetarium_list(std::vector<plnt_obj_z>& list);
// The body the observer stands on, which is never drawn.
bool observer_stands_on(const kvl_draw_struct& draw, const plnt_obj_z& entry);
// Sorts the list farthest first and draws it, leaving out the observer's own body and the satellites
// other than the Moon where the sky takes a planet's point away, with the names when `names` is set.
void draw_obj_list_planetarium(const kvl_draw_struct& draw, std::vector<plnt_obj_z>& list, double radius,
                               bool names);

// Points of this magnitude (about the brightest star's) and fainter go once the sky's relative
// brightness reaches 0.005.
inline constexpr double FAINT_POINT_MAGNITUDE = -1;
// What a sky of relative brightness s (green over the atmosphere's intensity) leaves of a point of
// light of magnitude m: 1 - s / limit, the limit growing with the point's own light.
double daylight_point_factor(double sky, double magnitude);
// Brightness of a point of magnitude m at d parsecs in a sky of relative brightness s (the star model,
// with the daylight sky's fade), and the point-of-light factor of that brightness.
double planet_point_brightness(double magnitude, double distance, double sky);
double planet_point_factor(double brightness);
