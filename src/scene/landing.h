#pragma once
// Landing on the target: the view orientation at a surface point, and what the landing and take-off
// commands ask of the target (its size, the point below the camera, the pole's angle in view).
#include "core/kvl_object.h"
#include "core/quaternion.h"
#include "core/vector.h"

// Looking along the surface at azimuth `azimuth` (degrees from north through east) from (longitude,
// latitude) on the body: the columns are forward x up, forward and up, so the camera's y axis
// points along the ground and its z axis to the zenith. The scene axes stand in for a body without
// a rotation entry.
quaternion<double> landing_view_orientation(const kvl_object& body, double longitude, double latitude,
                                            double azimuth);
// The same on the current target at the current location and the planetarium azimuth (take-off).
quaternion<double> landing_view_orientation();

bool target_is_planet();
// The planet's radius at the current ZOOM row's magnification and its distance from the camera, m.
double target_radius_m();
double target_distance_m();
// Longitude and latitude (degrees) on the target below the camera; (0, 0) for a target that is
// neither a planet nor a satellite.
vector2<float> surface_point_below_camera();
// The azimuth (degrees) that the current camera's upward screen direction has on the target: the
// planet's pole direction seen in the camera's right-up plane, turned so that a view taken off at
// azimuth A gives A again.
float target_pole_angle();
