#pragma once
// The Moon seen from the ground: a disc mesh on the sky sphere shaded point by point as the sphere
// it is, through the Moon program with its normal map or with per-vertex colours, the daylight sky
// in front of it, and the shadows of an eclipse over it. Main thread, context current, the view's
// sky model-view loaded.
#include <vector>

#include "core/matrix3.h"
#include "core/vector.h"
#include "solar/sky_grid_mesh.h"

struct kvl_draw_struct;

inline constexpr int MOON_MESH_RINGS = 41;
inline constexpr int MOON_MESH_POINTS = 200;

// Rings as the grid's rows, points round a ring as its columns; ring 0 is the centre.
struct moon_sky_mesh : sky_grid_mesh {
    std::vector<vector3<double>> surface;  // the ray's nearer hit on the sphere about u
    std::vector<vector3<double>> normals;
};

// The Moon of angular radius v (sine units) about unit direction u, `world_to_body` its orientation
// (rows the body axes), lit from unit direction `to_sun`, at drawing radius R.
moon_sky_mesh build_moon_sky_mesh(const vector3<double>& u, double v, const matrix3<double>& world_to_body,
                                  const vector3<double>& to_sun, double drawing_radius);
// The sky's single-scattering intensity and the weight of its second term while the Moon covers the
// fraction g of the Sun.
struct sky_weights {
    float single = 0, second = 0;
};
sky_weights eclipsed_sky_weights(double g, float intensity);

// False, doing nothing, when the Moon program is not built, and false with no program current when
// the regolith's parameters are missing; else the program is current with its uniforms set. The
// Moon is the sphere of `moon_radius` (sine units) about the unit direction `centre`. The program
// reads the normal map on texture unit 1 when `normal_mapped`; without one (a data set with no map
// for the Moon) its twin shades by the sphere's normal. `gain` multiplies the sunlight the Moon
// reflects, not its ambient light.
bool set_moon_shader_uniforms(int hapke_row, double radius, const vector3<double>& centre, double moon_radius,
                              const vector3<double>& to_sun, const vector3<double>& pole,
                              const vector3<float>& extinction, const vector3<float>& sky, bool normal_mapped,
                              double gain = 1);

void draw_moon_planetarium(const kvl_draw_struct& draw, double radius, int atmosphere, float intensity);
void draw_moon_eclipse_shading(const kvl_draw_struct& draw, double radius);
