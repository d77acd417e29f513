#pragma once
// Eclipse shadows: for each body of a target's eclipse list, the points of the target's lit, visible
// side each shaded by the hidden part of the Sun's disc, triangulated in the plane across the shadow
// axis and multiplied into the drawn body; the umbra and penumbra outlines and the shadow's centre
// on request. The shadow-point list and the point buffer are shared with the Earth's glint; both run
// on the main thread. Positions and radii in parsecs.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/eclipse_objects.h"
#include "core/matrix3.h"
#include "core/vector.h"
#include "surface/shadow_geometry.h"

struct kvl_draw_struct;

// At most this many points get a 2-D record; the point buffer keeps every point.
inline constexpr int MAX_SHADOW_POINTS_2D = 30000;

struct shadow_point_2d {
    int32_t id = 0;
    float x = 0, y = 0;
};
// A sampled point: its place and shade for a shadow mesh; its screen place, texture coordinates and
// intensity (in shade) for the glint.
struct shadow_sample {
    vector3<double> point;
    float shade = 0;
    float x = 0, y = 0, u = 0, v = 0;
};

void clear_shadow_points();
// Adds a point (a 2-D record while there are fewer than MAX_SHADOW_POINTS_2D) and returns its id.
int add_shadow_point(float x, float y);
// Delaunay over the 2-D records; the corners are ids. The triangle count.
int triangulate_shadow_points();
const std::vector<int32_t>& get_shadow_triangles();
const std::vector<shadow_point_2d>& shadow_point_list();
// The samples by id, shared by the shadow meshes and the glint.
std::vector<shadow_sample>& shadow_samples();

// Guards the list, the samples and the triangles from a mesh to the end of its drawing.
std::mutex& eclipse_lock();

// The shadow mesh of occulter (O, Ro) on target (T, R, pole, flattening f) under the Sun (S, Rs) seen
// from `eye`: samples kept in `buffer` by id, triangles in get_shadow_triangles. The triangle count.
int calc_body_shadow_mesh(const vector3<double>& T, double R, const vector3<double>& pole, double f,
                          const vector3<double>& O, double Ro, const vector3<double>& S, double Rs,
                          const vector3<double>& eye, int rings, int per_ring,
                          std::vector<shadow_sample>& buffer, bool planetarium);

// An umbra or penumbra outline on the target: k + 1 ray directions and hit distances (0: no hit).
struct shadow_outline {
    int samples = 0;
    bool dashed = true;
    vector3<double> apex;
    std::array<vector3<double>, 1001> directions;
    std::array<double, 1001> distances{};
};
// 500 samples, 1000 for an occulter at least twice the target's size.
int outline_samples(double R, double Ro);
// False when the occulter has no umbra (it is as large as the Sun or larger).
bool calc_umbra_outline(const shadow_cones& cones, const vector3<double>& T, double R,
                        const vector3<double>& pole, double f, int samples, shadow_outline& out);
void calc_penumbra_outline(const shadow_cones& cones, const vector3<double>& T, double R,
                           const vector3<double>& pole, double f, int samples, shadow_outline& out);

// One (target, occulter) pair's shadow, as the planet and satellite lists and the Moon of the
// planetarium view draw it.
struct body_shadow_args {
    vector3<double> T;  // geometric target
    double R = 0;
    vector3<double> T_shown;  // as drawn
    double R_shown = 0;
    vector3<double> pole;
    double flattening = 0;
    vector3<double> O;
    double Ro = 0;
    vector3<double> S;
    double Rs = 0;
    vector3<double> eye_offset;
    matrix3<double> body_matrix;  // world to body frame
    double min_angle = 0;
    int rings = 30, per_ring = 30;
    bool shading = true, outlines = false;
    float color[3] = {0, 0, 0};
    double sky_distance = 0;
};
void draw_body_shadow(const kvl_draw_struct& context, const body_shadow_args& a);

// Position and radius of an occulter of an eclipse list.
void get_occulter_position(const eclipse_obj_info& entry, const kvl_draw_struct& context,
                           vector3<double>& position, double& radius);

// Every shadow of a planet's or satellite's eclipse list over it; in the space view with the body's
// model-view current, in the planetarium view with the sky's and the sky sphere's radius.
void draw_planet_shadows(const kvl_draw_struct& context, int planet, double sky_distance);
void draw_satellite_shadows(const kvl_draw_struct& context, int satellite, double sky_distance);
// The Moon of the planetarium view, over its disc at sky distance `radius`.
void draw_moon_body_shadows(const kvl_draw_struct& context, int moon, double radius);
