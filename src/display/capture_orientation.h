#pragma once
// Which way the faces of a cube capture look: the camera's own axes, or the axes of the ecliptic,
// equatorial or galactic frame, whatever the camera's orientation.
#include "core/quaternion.h"

enum capture_frame {
    CAPTURE_LOCAL_CAMERA = 0,
    CAPTURE_ECLIPTIC = 1,
    CAPTURE_EQUATORIAL = 2,
    CAPTURE_GALACTIC = 3
};

// The orientation the capture is made with; any other value keeps the camera's.
quaternion<double> capture_orientation(int coordinates, const quaternion<double>& camera);
// Face 0..5 of cube_face_table relative to that orientation: the matrix with the columns
// (direction x up, up, -direction).
quaternion<float> capture_face_orientation(int face);
