#pragma once
// The major bodies in the space view (draw-list entries of kind 3): the globe by the path its body
// and size call for, the Earth's layers, the rotation axis, shadows, places, the surface pointer,
// the atmosphere and the ring. Main thread, context current, under the scene lock.
#include "core/kvl_object.h"
#include "core/vector.h"

struct kvl_draw_struct;
struct TopoSphere;

void draw_planet_entry(const kvl_draw_struct& context, int index, const kvl_object& entry, bool reset);
// In the body frame scaled to the radius; `camera_offset` is the body centre from the camera and
// `ratio` the radius over that distance.
void draw_planet_body(const kvl_draw_struct& context, int index, const vector3<double>& camera_offset,
                      double ratio, bool axis_flag);
void draw_planet_axis(double length);
void draw_earth(const kvl_draw_struct& context, const vector3<double>& camera_offset, double ratio,
                bool pointer_flag);

void set_planet_light(int index);
void apply_planet_orientation(int index);

// The unit sphere at the level of detail of its size on screen; normals inward when inside.
void draw_lit_textured_sphere(bool inside);
// The sphere scaled by (sx, sy, sz) after a turn by `angle` degrees about z.
void draw_textured_ellipsoid(const kvl_draw_struct& context, double angle, double sx, double sy, double sz);
void draw_lit_ellipsoid(double a, double b, double c);

// The topography through the Hapke program with the body's shading values and Hapke parameter row.
struct body_shading;
void draw_hapke_topography(const kvl_draw_struct& context, TopoSphere* topography, const body_shading& body,
                           int hapke_row);

// The unit-sphere point of a longitude and latitude (degrees), raised by the topography's height.
vector3<float> topo_surface_point(TopoSphere* topography, double radius_km, double longitude,
                                  double latitude);
// The cross and coordinate text at the point, faded by the body's size on screen.
void draw_planet_pointer(const kvl_draw_struct& context, TopoSphere* topography, double radius_km,
                         double longitude, double latitude);
