#pragma once
// CIO-based precession-nutation near the present: the concise series of Capitaine and Wallace
// (2008). JD(TT) in; X, Y, s in radians.
#include "core/cio_matrix.h"

cio_xys concise_cio_xys(double jd_tt);
// Second order in the concise X, Y, s.
matrix3<double> concise_cio_matrix(double jd_tt);

// A coarse pole: precession and the two largest nutation terms only (s is zero).
cio_xys nutation_series(double jd_tt);
matrix3<double> coarse_cio_matrix(double jd_tt);
