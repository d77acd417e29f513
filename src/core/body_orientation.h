#pragma once
// Orientation matrices of the bodies in the scene frame (J2000 ecliptic) at a JD(TT):
// pole = R1(90 - dec) R3(90 + ra) S and body = R3(W) pole, S the ecliptic-to-equatorial rotation by
// OBLIQUITY_J2000_IAU1976. The Earth takes its matrices from earth_orientation, times S.
#include "core/orientation_matrices.h"
#include "core/rotation_elements.h"

orientation_matrices orientation_from_elements(const rotation_elements& e);

orientation_matrices planet_orientation(int type, double jd_tt);
orientation_matrices satellite_orientation(int type, double jd_tt);
orientation_matrices small_object_orientation(int type, double jd_tt);
