#pragma once
// Frames on a body's surface: geodetic sites on the Earth, the planetarium's horizon frame, and the
// tilt of the space view toward the horizon near a surface. Body matrices are those of the
// body-rotation table (scene to body axes); surface points use their transpose.
#include "core/kvl_object.h"
#include "core/quaternion.h"

// Unit direction (scene axes) of longitude and latitude (degrees) on the body of rotation entry
// `rotation` (-1: the scene axes themselves).
vector3<double> surface_direction(int rotation, double longitude, double latitude);
// GRS 80 geodetic site (degrees, metres) to Earth-fixed metres, turned into scene axes by the
// Earth's current body rotation.
vector3<double> geodetic_to_earth_fixed(double longitude, double latitude, double height);
vector3<double> geodetic_to_scene(double longitude, double latitude, double height);
// The rotation entry of the body a planetarium target stands on: planets and satellites their own,
// any other kind -1 (the scene axes).
int surface_rotation_of(const kvl_object& target);
// At a site, the up direction and the level direction toward azimuth (degrees from north through
// east), scene axes. At a pole east is undefined: any level direction stands for it.
struct level_heading {
    vector3<double> up;
    vector3<double> forward;
};
level_heading heading_at(int rotation, double longitude, double latitude, double azimuth);
// The camera looking at azimuth (degrees from north through east) and altitude from the site.
quaternion<double> planetarium_orientation(const kvl_object& target, double longitude, double latitude,
                                           double azimuth, double altitude);
// Near a planet or satellite target in the space view (LANDING horizontal), the view turned about
// its right axis toward the horizon: 0 from two radii out, 95 degrees from 1.002 radii in.
quaternion<double> apply_surface_tilt(const vector3<double>& position, const quaternion<double>& orientation);
// The tilt angle (radians) at distance c from the centre of a body of radius r.
double surface_tilt_angle(double c, double r);
// The planetarium's local horizontal frame at the current location on the target's body, as a
// matrix from local (x south, y east, z zenith) to scene axes.
matrix3<double> local_horizontal_frame(const kvl_object& target, double longitude, double latitude);
// The current GL matrix multiplied by that frame for the current target and location.
void apply_observer_frame();
