#pragma once
// The Earth's rotation and orientation: the Earth rotation angle (IERS 2003) and the CIO-based
// matrices, without polar motion. JD(TT) in; the matrices take J2000 equatorial vectors. A finite
// JD is expected: the scene's time refuses others (current_time.h).
#include "core/orientation_matrices.h"

// Radians, not reduced to one turn; the UT comes from the JD(TT) through Delta T.
double earth_rotation_angle(double jd_tt);

// Within 200 Julian years of J2000 the concise series, beyond it the long-term precession (the pole
// jumps by a few arcseconds at that seam). pole = C, body = R3(ERA) C.
orientation_matrices earth_orientation(double jd_tt);
