#pragma once
// IAU 2006 (P03) precession matrix, without frame bias: mean equator and equinox of J2000 to those
// of date. JD(TT) in, finite (the scene's time refuses others, current_time.h).
#include "core/matrix3.h"

matrix3<double> precession_matrix_iau2006(double jd_tt);
