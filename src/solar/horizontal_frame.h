#pragma once
// The local horizon of a place on a body: north, west and zenith in scene axes, and the azimuth
// (from north through east) and altitude of a direction there. Longitude east-positive, degrees.
#include "core/matrix3.h"
#include "core/vector.h"

struct azimuth_altitude {
    double azimuth = 0;  // radians, 0 .. 2 pi
    double altitude = 0;
};

// Rows north, west, zenith for a place on major body `planet`; its rotation entry gives the frame.
matrix3<double> calc_horizontal_frame(int planet, double longitude, double latitude);
// The same for a body whose body-fixed matrix (scene to body axes) is given.
matrix3<double> horizontal_frame_of(const matrix3<double>& body, double longitude, double latitude);
// Direction d (scene axes) seen from (longitude, latitude) on scene object `object`: its frame by its
// own kind, a planet's or a satellite's rotation, the scene axes for any other object.
azimuth_altitude calc_azimuth_altitude(int object, const vector3<double>& d, double longitude,
                                       double latitude);
