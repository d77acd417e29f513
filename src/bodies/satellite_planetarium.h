#pragma once
// The satellites other than the Moon seen from the ground: a grey point while smaller than a few
// pixels, else a small lit textured sphere with the shadows of its eclipses. Main thread, context
// current, the view's sky model-view loaded, the material and light 0 set by the caller.
#include "core/vector.h"

struct kvl_draw_struct;

// How a satellite of size v on screen shows against F (three pixel sizes): not at all below
// 0.01 F, as a point of grey `grey` below F, else as a sphere.
struct satellite_look {
    bool drawn = false;
    bool point = false;
    float grey = 0;
};
satellite_look satellite_point_look(double v, double f);
// Where the satellite is seen from the camera, with the light time and aberration when they are on.
vector3<double> satellite_sky_position(const kvl_draw_struct& draw, int satellite);
// The on-screen size of a satellite whose radius subtends `angle` radians on the sky sphere.
double satellite_sky_size(double angle);

// Drawn onto the sky of display colour `sky` (sRGB), whose light it adds to: never darker than the sky
// around it.
void draw_satellite_planetarium(const kvl_draw_struct& draw, int satellite, double radius,
                                const float sky[3]);
// The lit textured unit sphere of a satellite, its frame and scale current.
void draw_satellite_sphere(const kvl_draw_struct& draw, int satellite);
