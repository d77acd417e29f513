#pragma once
// The planets seen from the ground: a star-sprite icon while the planet is a point of light, else
// its lit spheroid on the sky sphere with the ring halves round it, the ring's shadow on it and the
// daylight sky in front of it. Main thread, context current, the view's sky model-view loaded.
#include <vector>

#include "core/matrix3.h"
#include "core/vector.h"
#include "solar/sky_grid_mesh.h"

struct kvl_draw_struct;

inline constexpr int PLANET_MESH_ROWS = 40;
inline constexpr int PLANET_MESH_COLUMNS = 80;

// The spheroid on the sky sphere, rows from the north pole down.
struct planet_sky_mesh : sky_grid_mesh {
    std::vector<vector3<double>> points;        // body points on the unit sky sphere
    std::vector<vector3<double>> body_points;   // planet radii, body frame
    std::vector<vector3<double>> body_normals;  // unit, body frame
};

// A body point (planet radii, body frame) of a planet of angular radius `radius` centred on unit
// direction `centre`, on the drawing sphere of radius R, pushed out a little with its distance
// from the eye so that the near side stays in front of the far side.
vector3<double> planet_sky_vertex(const vector3<double>& centre, double radius,
                                  const matrix3<double>& body_to_world, const vector3<double>& body_point,
                                  double drawing_radius);

// A body of angular radius `radius` centred on unit direction `centre`, turned by `body_to_world`,
// flattened by f and lit along `to_light` (unit, toward the Sun), at drawing radius R.
planet_sky_mesh build_planet_sky_mesh(const vector3<double>& centre, double radius,
                                      const matrix3<double>& body_to_world, double flattening,
                                      const vector3<double>& to_light, double drawing_radius);

void draw_planet_planetarium(const kvl_draw_struct& draw, int planet, double radius, int atmosphere,
                             float intensity);
void draw_planet_billboard(const kvl_draw_struct& draw, int planet);
